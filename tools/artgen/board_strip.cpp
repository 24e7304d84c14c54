// The board strip: everything of the fretboard except the marks. It never uses the mask colour,
// so every cell covers its place on the board completely. At scale 2 every length doubles: the
// lines of the board keep their weight, and the lettering is the finer face of that size.
#include <array>
#include <string>
#include <string_view>

#include "artwork.h"
#include "canvas.h"
#include "pixel_font.h"

namespace artgen {
namespace {

constexpr int kCellWidth = 24;
constexpr int kCellHeight = 20;
constexpr int kCellCount = 40;
constexpr int kFretWire = 22;  // white highlight; the grey half is the cell's last column
constexpr int kStringTop = 9;  // white, grey and black rows of the string

QRect cellRect(int index, int scale) {
  return {index * kCellWidth * scale, 0, kCellWidth * scale, kCellHeight * scale};
}

// The wire at the right edge, shared by the fret cells and the nut.
void drawFretWire(QImage& strip, const QRect& cell, int scale) {
  const int x = cell.left() + kFretWire * scale;
  fillRect(strip, {x, 0, scale, cell.height()}, colour::kWhite);
  fillRect(strip, {x + scale, 0, scale, cell.height()}, colour::kMidGrey);
}

// The black left edge is the shadow of the wire of the cell before. The string rests on the
// wires, so it runs over them and stays unbroken along the board.
void drawFretCell(QImage& strip, int index, QRgb field, int scale) {
  const QRect cell = cellRect(index, scale);
  fillRect(strip, cell, field);
  fillRect(strip, {cell.left(), 0, scale, cell.height()}, colour::kBlack);
  drawFretWire(strip, cell, scale);
  int y = kStringTop * scale;
  for (const QRgb band : {colour::kWhite, colour::kMidGrey, colour::kBlack}) {
    fillRect(strip, {cell.left(), y, cell.width(), scale}, band);
    y += scale;
  }
}

// The strings start at the nut, so the nut cell carries none.
void drawNutCell(QImage& strip, int index, int scale) {
  const QRect cell = cellRect(index, scale);
  fillRect(strip, cell, colour::kMaroon);
  drawFretWire(strip, cell, scale);
}

struct NoteName {
  std::string_view letter;
  bool flat;
};

constexpr std::array<NoteName, 12> kTuningNames{{{"C", false},
                                                 {"D", true},
                                                 {"D", false},
                                                 {"E", true},
                                                 {"E", false},
                                                 {"F", false},
                                                 {"G", true},
                                                 {"G", false},
                                                 {"A", true},
                                                 {"A", false},
                                                 {"B", true},
                                                 {"B", false}}};

// The black line at the right separates the labels from the nut.
void drawTuningLabel(QImage& strip, int index, const NoteName& name, int scale) {
  const QRect cell = cellRect(index, scale);
  const FontSet& fonts = fontsAt(scale);
  fillRect(strip, cell, colour::kWhite);
  fillRect(strip, {cell.right() + 1 - scale, 0, scale, cell.height()}, colour::kBlack);
  const QRect textBox(cell.left(), 0, cell.width() - scale, cell.height());
  if (name.flat) {
    drawCentred(
        strip, {{fonts.bold, name.letter, colour::kBlack}, {fonts.boldFlat, "b", colour::kFlatRed}},
        textBox, scale);
  } else {
    drawCentred(strip, {{fonts.bold, name.letter, colour::kBlack}}, textBox, scale);
  }
}

// The numbers stand above the board on the white background, so each box sits over the space
// between two fret wires and leaves a white gap to its neighbours and to the first string.
void drawFretNumber(QImage& strip, int index, int fret, int scale) {
  const QRect cell = cellRect(index, scale);
  fillRect(strip, cell, colour::kWhite);
  const QRect box(cell.left() + scale, 2 * scale, cell.width() - 3 * scale,
                  cell.height() - 3 * scale);
  const QRect inside = box.adjusted(scale, scale, -scale, -scale);
  fillRect(strip, box, colour::kBlack);
  fillRect(strip, inside, colour::kWhite);
  const std::string digits = std::to_string(fret);
  drawCentred(strip, {{fontsAt(scale).bold, digits, colour::kBlack}}, inside, scale);
}

}  // namespace

QImage drawBoardStrip(int scale) {
  QImage strip = blankImage(kCellCount * kCellWidth * scale, kCellHeight * scale, colour::kWhite);
  drawFretCell(strip, 0, colour::kMidGrey, scale);
  drawFretCell(strip, 1, colour::kLightGrey, scale);
  drawFretCell(strip, 2, colour::kMaroon, scale);
  drawNutCell(strip, 3, scale);
  for (int pitch = 0; pitch < 12; ++pitch) {
    drawTuningLabel(strip, 4 + pitch, kTuningNames[pitch], scale);
  }
  for (int fret = 1; fret <= 24; ++fret) {
    drawFretNumber(strip, 15 + fret, fret, scale);
  }
  return strip;
}

}  // namespace artgen
