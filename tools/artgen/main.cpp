// tavlo-artgen FOLDER: draws every bitmap of the program and writes each one to FOLDER as
// <resource id>.png, and again at twice the size as <resource id>@2x.png. The output depends on
// nothing but this program, so running it again gives the same pictures. Their rows are stored
// unfiltered: the program reads them back at every start, in little more than half the time the
// filters of a general PNG writer would take.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "artwork.h"
#include "chart/png_file.h"

namespace {

struct Bitmap {
  int id;
  QImage (*draw)(int scale);
};

constexpr Bitmap kBitmaps[] = {
    {1300, artgen::drawBoardStrip}, {137, artgen::drawRomanMarks}, {1301, artgen::drawArabicMarks},
    {1302, artgen::drawNoteMarks},  {145, artgen::drawKeyboard},   {146, artgen::drawKeyDot},
    {110, artgen::drawSplash},
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavlo-artgen FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "tavlo-artgen: cannot make folder %s\n", argv[1]);
    return 1;
  }
  for (const Bitmap& bitmap : kBitmaps) {
    for (const int scale : {1, 2}) {
      const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
      const QString path = folder.filePath(QString::number(bitmap.id) + suffix);
      if (!WritePngFile(bitmap.draw(scale), path, PngRows::kUnfiltered)) {
        std::fprintf(stderr, "tavlo-artgen: cannot write %s\n", qPrintable(path));
        return 1;
      }
    }
  }
  return 0;
}
