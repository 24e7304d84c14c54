#include "chart/png_file.h"

#include <zlib.h>
#include <QFile>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;
constexpr int kChannels = 3;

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

// The rows as the file holds them: a filter byte, then for kUpFiltered each byte of the row less
// the byte above it (the first row less zero), for kUnfiltered the row's bytes.
std::vector<unsigned char> FilteredRows(const QImage& rgb, PngRows kind) {
  const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * kChannels;
  std::vector<unsigned char> rows((1 + rowBytes) * static_cast<std::size_t>(rgb.height()));
  const std::vector<unsigned char> none(rowBytes, 0);
  const bool up = kind == PngRows::kUpFiltered;
  const unsigned char* above = none.data();
  unsigned char* out = rows.data();
  for (int y = 0; y < rgb.height(); ++y) {
    const unsigned char* row = rgb.constScanLine(y);
    *out++ = up ? kFilterUp : kFilterNone;
    for (std::size_t i = 0; i < rowBytes; ++i)
      out[i] = static_cast<unsigned char>(row[i] - above[i]);
    out += rowBytes;
    above = up ? row : none.data();
  }
  return rows;
}

bool Deflate(const std::vector<unsigned char>& in, int level, std::vector<unsigned char>& out) {
  z_stream stream{};
  if (deflateInit(&stream, level) != Z_OK)
    return false;
  out.resize(deflateBound(&stream, static_cast<uLong>(in.size())));
  stream.next_in = const_cast<unsigned char*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return done;
}

}  // namespace

bool WritePngFile(const QImage& picture, const QString& path, PngRows rows) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  if (rgb.isNull())
    return false;
  std::vector<unsigned char> compressed;
  const int level = rows == PngRows::kUpFiltered ? Z_BEST_SPEED : Z_BEST_COMPRESSION;
  if (!Deflate(FilteredRows(rgb, rows), level, compressed))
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
  QFile out(path);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size())) ==
             static_cast<qint64>(file.size()) &&
         out.flush();
}
