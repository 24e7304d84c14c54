// PNG files of pictures: every written file is a sound zlib stream whose rows decode to exactly
// the picture's pixels, at odd and tiny sizes, for flat, repeating and noisy pictures and for
// pictures of other formats, and the same picture always gives the same bytes.
#include "chart/png_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "chart/deflate_writer.h"

namespace {

QImage Flat(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(250, 250, 250));
  return picture;
}

// Bands and cells as a board has them, with a few marks: long runs, rows equal to the row
// above, and the same cells again further along.
QImage Board(QSize size) {
  QImage picture = Flat(size);
  QPainter painter(&picture);
  for (int x = 0; x < size.width(); x += 24)
    painter.fillRect(x, 0, 2, size.height(), QColor(80, 80, 80));
  for (int y = 10; y < size.height(); y += 20)
    painter.fillRect(0, y, size.width(), 1, QColor(140, 20, 20));
  painter.setBrush(Qt::red);
  for (int x = 5; x < size.width(); x += 53)
    painter.drawEllipse(x, 3 + x % 40, 14, 14);
  return picture;
}

// Every pixel random: nothing to match, many blocks, and a stream longer than any window.
QImage Noise(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  std::mt19937 random(12345);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < size.width(); ++x)
      row[x] = 0xFF000000U | (random() & 0xFFFFFFU);
  }
  return picture;
}

struct Case {
  const char* name;
  std::function<QImage()> picture;
};

const Case kCases[] = {
    {"one pixel",
     [] {
       return Flat({1, 1});
     }},
    {"one noisy pixel",
     [] {
       return Noise({1, 1});
     }},
    {"a column",
     [] {
       return Board({1, 97});
     }},
    {"odd widths",
     [] {
       return Board({577, 31});
     }},
    {"three wide",
     [] {
       return Noise({3, 5});
     }},
    {"the guitar's board",
     [] {
       return Board({576, 140});
     }},
    {"a long flat picture",
     [] {
       return Flat({1000, 700});
     }},
    {"a board longer than the window",
     [] {
       return Board({1249, 301});
     }},
    {"noise over many blocks",
     [] {
       return Noise({301, 257});
     }},
    {"noise and runs",
     [] {
       QImage picture = Noise({517, 203});
       QPainter(&picture).fillRect(40, 20, 400, 150, Qt::white);
       return picture;
     }},
    {"a picture with alpha",
     [] {
       return Board({33, 17}).convertToFormat(QImage::Format_ARGB32);
     }},
    {"a picture of 24-bit pixels",
     [] {
       return Noise({35, 9}).convertToFormat(QImage::Format_RGB888);
     }},
};

class PngFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  QTemporaryDir folder;
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t BigEndian(const QByteArray& bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (qsizetype i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The file's IDAT data, inflated by zlib itself, which also checks the stream's checksum; or a
// failure.
::testing::AssertionResult Inflates(const QByteArray& file, std::size_t rawBytes) {
  QByteArray compressed;
  for (qsizetype at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian(file, at);
    if (file.mid(at + 4, 4) == "IDAT")
      compressed += file.mid(at + 8, length);
    at += 12 + static_cast<qsizetype>(length);
  }
  std::string raw(rawBytes + 1, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  const int result = uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                                reinterpret_cast<const Bytef*>(compressed.constData()),
                                static_cast<uLong>(compressed.size()));
  if (result != Z_OK)
    return ::testing::AssertionFailure() << "zlib says " << result;
  if (size != rawBytes)
    return ::testing::AssertionFailure() << size << " bytes instead of " << rawBytes;
  return ::testing::AssertionSuccess();
}

TEST_F(PngFileTest, WrittenFilesDecodeToThePicturesPixels) {
  for (const PngRows rows : {PngRows::kUpFiltered, PngRows::kUnfiltered}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      const QImage picture = c.picture();
      const QString path = Path("picture.png");
      ASSERT_TRUE(WritePngFile(picture, path, rows));
      const QByteArray file = ReadAll(path);
      const auto rowBytes = static_cast<std::size_t>(picture.width()) * 3 + 1;
      EXPECT_TRUE(Inflates(file, rowBytes * static_cast<std::size_t>(picture.height())));
      const QImage read(path);
      ASSERT_EQ(read.size(), picture.size());
      EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
                picture.convertToFormat(QImage::Format_RGB32));
      // The same picture, the same bytes.
      ASSERT_TRUE(WritePngFile(picture, Path("again.png"), rows));
      EXPECT_EQ(ReadAll(Path("again.png")), file);
    }
  }
}

// A picture written over a longer file leaves exactly its own bytes; a device takes them as they
// come.
TEST_F(PngFileTest, APictureWrittenOverAnotherFileLeavesOnlyItsOwnBytes) {
  const QString path = Path("over.png");
  ASSERT_TRUE(WritePngFile(Noise({300, 200}), path));
  ASSERT_TRUE(WritePngFile(Board({7, 5}), path));
  ASSERT_TRUE(WritePngFile(Board({7, 5}), Path("fresh.png")));
  EXPECT_EQ(ReadAll(path), ReadAll(Path("fresh.png")));
  EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Board({7, 5}));
  EXPECT_TRUE(WritePngFile(Board({7, 5}), QStringLiteral("/dev/null")));
}

// While it lives, files of this process can grow to `bytes` only: a write past that fails, as on
// a full disk (root is held to the limit too).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// A write cut short is a failure and leaves no part of the picture behind, whether the file is
// new or an older picture was being written over.
TEST_F(PngFileTest, AWriteCutShortLeavesNoFileBehind) {
  const QString older = Path("older.png");
  ASSERT_TRUE(WritePngFile(Board({7, 5}), older));
  {
    const FileSizeLimit limit(4096);
    EXPECT_FALSE(WritePngFile(Noise({300, 200}), older));
    EXPECT_FALSE(WritePngFile(Noise({300, 200}), Path("new.png")));
  }
  EXPECT_FALSE(QFile::exists(older));
  EXPECT_FALSE(QFile::exists(Path("new.png")));
}

TEST_F(PngFileTest, ANullPictureOrAnUnwritablePathIsAFailure) {
  EXPECT_FALSE(WritePngFile(QImage(), Path("null.png")));
  EXPECT_FALSE(WritePngFile(Flat({4, 4}), Path("no such folder/picture.png")));
}

// Counts whose best codes are longer than deflate allows (Fibonacci counts give a code as deep as
// it has symbols) must be cut to the limit and stay complete, or inflating the block fails.
struct CountsCase {
  const char* name;
  std::vector<std::uint32_t> counts;
  int limit;
};

std::vector<std::uint32_t> Fibonacci(int symbols) {
  std::vector<std::uint32_t> counts = {1, 1};
  while (static_cast<int>(counts.size()) < symbols)
    counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
  return counts;
}

std::vector<std::uint32_t> PowersOfTwo(int symbols) {
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(symbols));
  for (std::size_t i = 0; i < counts.size(); ++i)
    counts[i] = std::uint32_t{1} << i;
  return counts;
}

TEST(DeflateCodeLengthsTest, CodesAreCompleteWithinTheirLimit) {
  const CountsCase cases[] = {
      {"Fibonacci counts past the literal codes' limit", Fibonacci(30), 15},
      {"Fibonacci counts past the code length codes' limit", Fibonacci(19), 7},
      {"powers of two", PowersOfTwo(25), 15},
      {"equal counts", std::vector<std::uint32_t>(286, 9), 15},
      {"one symbol used", {0, 0, 5, 0}, 15},
      {"no symbol used", {0, 0, 0}, 7},
  };
  for (const CountsCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> lengths(c.counts.size());
    DeflateCodeLengths(c.counts, c.limit, lengths);
    std::uint64_t kraft = 0;  // in units of 2^-limit: a complete code sums to exactly 2^limit
    int coded = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_LE(lengths[s], c.limit);
      if (c.counts[s] != 0) {
        EXPECT_NE(lengths[s], 0) << "symbol " << s;
      }
      if (lengths[s] != 0) {
        kraft += std::uint64_t{1} << (c.limit - lengths[s]);
        ++coded;
      }
      for (std::size_t t = 0; t < lengths.size(); ++t) {
        if (c.counts[s] > c.counts[t] && lengths[t] != 0) {
          EXPECT_LE(lengths[s], lengths[t]) << "symbols " << s << " and " << t;
        }
      }
    }
    EXPECT_GE(coded, 2);
    EXPECT_EQ(kraft, std::uint64_t{1} << c.limit);
  }
}

}  // namespace
