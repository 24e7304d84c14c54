#pragma once
// Test bitmaps for the image strips, whose every cell is different, and the cells they must
// draw: an expectation is a strip cell drawn by itself, so a cell drawn at the wrong place, from
// the wrong strip or with the wrong index shows up as a pixel difference.
#include <QImage>
#include <QPainter>
#include <optional>

#include "board/image_strips.h"
#include "resources/resource_ids.h"

inline constexpr int kCellW = 24;
inline constexpr int kCellH = 20;
inline constexpr QRgb kMaskBlue = 0xFF0000FF;

// Board cell k: a gradient whose red channel names the cell. Never the mask colour. At scale 2
// the cells are twice as large and every pixel of a cell still differs from its neighbours.
inline QImage BoardBitmap(int width, int scale = 1) {
  const int cellW = kCellW * scale;
  QImage image(width, kCellH * scale, QImage::Format_RGB32);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < image.height(); ++y)
      image.setPixel(x, y, qRgb((x / cellW) * 6, 40 + (x % cellW) * 8 / scale, 40 + y * 9 / scale));
  }
  return image;
}

// Mark cell k of strip `mode`: a patterned square on the mask colour, so only the square covers
// the board.
inline QImage MarkBitmap(int width, int mode, int scale = 1) {
  const int cellWidth = width / 24;
  QImage image(width, kCellH * scale, QImage::Format_RGB32);
  image.fill(kMaskBlue);
  for (int x = 0; x < width; ++x) {
    const int inCell = x % cellWidth;
    for (int y = 4 * scale; y < 16 * scale; ++y) {
      if (inCell >= 4 * scale && inCell < 16 * scale)
        image.setPixel(x, y,
                       qRgb(60 + (x / cellWidth) * 8, 60 + mode * 60, inCell * 10 / scale + y));
    }
  }
  return image;
}

struct BitmapSet {
  int boardWidth = 960;
  int markWidth = 480;
  std::optional<unsigned> missing;
  int scale = 1;
};

// The doubled test bitmaps: twice the size each way.
inline constexpr BitmapSet kDoubled{1920, 960, std::nullopt, 2};

inline TvlStrips::BitmapLoader LoaderFor(BitmapSet set) {
  return [set](unsigned id) -> QImage {
    if (set.missing == id)
      return {};
    switch (id) {
      case ids::kBoardBitmap:
        return BoardBitmap(set.boardWidth, set.scale);
      case ids::kRomanMarkBitmap:
        return MarkBitmap(set.markWidth, 0, set.scale);
      case ids::kArabicMarkBitmap:
        return MarkBitmap(set.markWidth, 1, set.scale);
      case ids::kNoteMarkBitmap:
        return MarkBitmap(set.markWidth, 2, set.scale);
      default:
        return {};
    }
  };
}

inline QImage White(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// One board cell as it must look: the board strip's cell `board` (none when -1) with cell `mark`
// of mark strip `strip` over it (none when -1), on white, in the strips' cell size.
inline QImage ExpectedCell(const StripSet& strips, int board, int strip = -1, int mark = -1) {
  QImage cell = White(strips.boardStrip->cellSize());
  QPainter painter(&cell);
  strips.boardStrip->Draw(painter, board, QPoint(0, 0));
  if (strip >= 0)
    strips.markStrips[static_cast<std::size_t>(strip)]->Draw(painter, mark, QPoint(0, 0));
  return cell;
}

// In device pixels: a high-density grab counts each of its pixels.
inline QImage AsRgb(const QImage& image) {
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  rgb.setDevicePixelRatio(1);
  return rgb;
}
