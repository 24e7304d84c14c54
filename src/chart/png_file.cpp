#include "chart/png_file.h"

#include "chart/deflate_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;
constexpr int kChannels = 3;
constexpr std::size_t kOutputStep = std::size_t{16} * 1024;

void PutUint32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

// A chunk: length, type, data and the CRC of type and data.
void PutChunk(std::vector<unsigned char>& out, const char (&type)[5],
              std::span<const unsigned char> data) {
  PutUint32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
  PutUint32(out, static_cast<std::uint32_t>(crc));
}

// The picture's rows as the file's R, G, B bytes. A picture of 32-bit opaque pixels, as every
// picture of the board is, is read as it is, a row at a time; any other is converted first.
class RgbRows {
 public:
  explicit RgbRows(const QImage& picture)
      : picture_(picture.format() == QImage::Format_RGB32
                     ? picture
                     : picture.convertToFormat(QImage::Format_RGB888)) {
    // Two rows, so that the row before stays as it was, each with a byte more for its last
    // pixel's four-byte store.
    if (picture_.format() == QImage::Format_RGB32)
      rows_.resize(2 * (RowBytes() + 1));
  }

  bool isNull() const { return picture_.isNull(); }
  int width() const { return picture_.width(); }
  int height() const { return picture_.height(); }
  std::size_t RowBytes() const { return static_cast<std::size_t>(picture_.width()) * kChannels; }

  // Row y's bytes, valid until the next call but one.
  const unsigned char* Row(int y) {
    if (rows_.empty())
      return picture_.constScanLine(y);
    unsigned char* row = rows_.data() + (y % 2 == 0 ? 0 : RowBytes() + 1);
    const auto* pixels = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
    const int count = picture_.width();
    for (int x = 0; x < count; ++x) {
      const QRgb pixel = pixels[x];
      unsigned char* to = row + static_cast<std::size_t>(x) * kChannels;
      if constexpr (std::endian::native == std::endian::little) {
        // Red, green and blue in the order of their bytes in memory, then a byte the next pixel
        // overwrites.
        const std::uint32_t rgb = __builtin_bswap32(pixel) >> 8;
        std::memcpy(to, &rgb, sizeof rgb);
      } else {
        to[0] = static_cast<unsigned char>(qRed(pixel));
        to[1] = static_cast<unsigned char>(qGreen(pixel));
        to[2] = static_cast<unsigned char>(qBlue(pixel));
      }
    }
    return row;
  }

 private:
  QImage picture_;
  std::vector<unsigned char> rows_;  // a 32-bit picture's rows, converted, two by turns
};

// Compresses what it is given into one zlib stream in `out`.
class Compressor {
 public:
  Compressor(int level, std::vector<unsigned char>& out) : out_(out) {
    ok_ = deflateInit(&stream_, level) == Z_OK;
  }
  ~Compressor() {
    if (ok_)
      deflateEnd(&stream_);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  bool Add(std::span<const unsigned char> bytes) { return Run(bytes, Z_NO_FLUSH); }
  bool Finish() { return Run({}, Z_FINISH); }

 private:
  bool Run(std::span<const unsigned char> bytes, int flush) {
    if (!ok_)
      return false;
    stream_.next_in = const_cast<unsigned char*>(bytes.data());
    stream_.avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
      stream_.next_out = chunk_.data();
      stream_.avail_out = static_cast<uInt>(chunk_.size());
      const int result = deflate(&stream_, flush);
      out_.insert(out_.end(), chunk_.begin(), chunk_.end() - stream_.avail_out);
      if (result == Z_STREAM_END)
        return true;
      if (result != Z_OK && result != Z_BUF_ERROR)
        return ok_ = false;
      if (stream_.avail_in == 0 && stream_.avail_out != 0 && flush == Z_NO_FLUSH)
        return true;
    }
  }

  z_stream stream_{};
  std::array<unsigned char, kOutputStep> chunk_{};
  std::vector<unsigned char>& out_;
  bool ok_ = false;
};

// The rows as the file holds them, compressed: a filter byte, then for kUpFiltered each byte of
// the row less the byte above it (the first row less zero), for kUnfiltered the row's bytes.
template <class Stream>
bool CompressRows(RgbRows& rgb, PngRows kind, Stream& stream) {
  const bool up = kind == PngRows::kUpFiltered;
  const std::size_t rowBytes = rgb.RowBytes();
  const std::vector<unsigned char> zeros(rowBytes, 0);
  const unsigned char* above = zeros.data();
  std::vector<unsigned char> filtered(1 + rowBytes);
  filtered[0] = up ? kFilterUp : kFilterNone;
  for (int y = 0; y < rgb.height(); ++y) {
    const unsigned char* row = rgb.Row(y);
    for (std::size_t i = 0; i < rowBytes; ++i)
      filtered[1 + i] = static_cast<unsigned char>(row[i] - above[i]);
    if (up)
      above = row;
    if (!stream.Add(filtered))
      return false;
  }
  return stream.Finish();
}

// The quick writer of Up-filtered rows, as a stream of CompressRows.
class QuickStream {
 public:
  explicit QuickStream(std::vector<unsigned char>& out) : writer_(out) {}
  bool Add(std::span<const unsigned char> bytes) {
    writer_.Add(bytes);
    return true;
  }
  bool Finish() {
    writer_.Finish();
    return true;
  }

 private:
  DeflateWriter writer_;
};

bool CompressRows(RgbRows& rgb, PngRows kind, std::vector<unsigned char>& out) {
  if (kind == PngRows::kUpFiltered) {
    QuickStream stream(out);
    return CompressRows(rgb, kind, stream);
  }
  Compressor compressor(Z_BEST_COMPRESSION, out);
  return CompressRows(rgb, kind, compressor);
}

// Writes `bytes` into the file at `path`, made when it is not there. An existing file is written
// over in place and then cut to the new length: truncating it first has the filesystem free its
// blocks and allocate them again, most of the time a chart takes to write over an older one.
// Should a write fail, the file is removed: a script that ignores the exit status then finds no
// picture rather than part of one.
bool WriteOver(const QString& path, std::span<const unsigned char> bytes) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  struct stat status {};
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break;
    written += static_cast<std::size_t>(count);
  }
  bool ok = written == bytes.size();
  // A device or a pipe is written as it is; only a file has a length to cut.
  if (regular)
    ok = ftruncate(fd, static_cast<off_t>(written)) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok && regular)
    ::unlink(name.constData());
  return ok;
}

}  // namespace

bool WritePngFile(const QImage& picture, const QString& path, PngRows rows) {
  RgbRows rgb(picture);
  if (rgb.isNull())
    return false;
  std::vector<unsigned char> compressed;
  if (!CompressRows(rgb, rows, compressed))
    return false;
  std::vector<unsigned char> file(kSignature.begin(), kSignature.end());
  std::vector<unsigned char> header;
  PutUint32(header, static_cast<std::uint32_t>(rgb.width()));
  PutUint32(header, static_cast<std::uint32_t>(rgb.height()));
  // 8 bits a channel, RGB; deflate, a filter type per row, no interlace.
  header.insert(header.end(), {8, kColourTypeRgb, 0, 0, 0});
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", compressed);
  PutChunk(file, "IEND", {});
  return WriteOver(path, file);
}
