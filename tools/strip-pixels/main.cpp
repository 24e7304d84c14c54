// tavlo-strip-pixels: writes a C++ source that holds the pixels of the strip bitmaps, decoded
// by the program's own PNG reader, so that tavlo-chart draws a board without inflating them.
//   tavlo-strip-pixels OUTPUT.cpp ID=FILE.png...
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "base/resources.h"

namespace {

// One bitmap's pixels as an array of 32-bit values, eight to a line.
QByteArray PixelArray(const QString& id, const QImage& image) {
  QByteArray text = "const std::uint32_t kPixels" + id.toLatin1() + "[] = {\n";
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const bool lineStart = (y * image.width() + x) % 8 == 0;
      text +=
          (lineStart ? "    0x" : " 0x") + QByteArray::number(row[x], 16).rightJustified(8, '0');
      text += (y * image.width() + x) % 8 == 7 ? ",\n" : ",";
    }
  }
  return text + "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: tavlo-strip-pixels OUTPUT.cpp ID=FILE.png...\n", stderr);
    return 2;
  }
  QByteArray arrays;
  QByteArray table = "const StripPixels kBitmaps[] = {\n";
  for (int i = 2; i < argc; ++i) {
    const QStringList parts = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
    bool numbered = false;
    const QImage image = parts.size() == 2 && (parts[0].toUInt(&numbered), numbered)
                             ? LoadPngResource(parts[1])
                             : QImage();
    if (image.isNull() || image.format() != QImage::Format_RGB32) {
      std::fprintf(stderr, "tavlo-strip-pixels: %s is not an opaque PNG bitmap\n", argv[i]);
      return 1;
    }
    arrays += PixelArray(parts[0], image);
    table += "    {" + parts[0].toLatin1() + ", " + QByteArray::number(image.width()) + ", " +
             QByteArray::number(image.height()) + ", kPixels" + parts[0].toLatin1() + "},\n";
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "tavlo-strip-pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  out.write(
      "// Written by tavlo-strip-pixels from the strip bitmaps; not to be edited.\n"
      "#include \"chart/strip_pixels.h\"\n\n"
      "namespace {\n\n" +
      arrays + table + "};\n\n}  // namespace\n\n" +
      "std::span<const StripPixels> BuiltInStripPixels() {\n  return kBitmaps;\n}\n");
  return out.flush() ? 0 : 1;
}
