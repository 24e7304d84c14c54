// The board strip: everything of the fretboard except the marks. It never uses the mask colour,
// so every cell covers its place on the board completely.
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

QRect cellRect(int index) {
  return {index * kCellWidth, 0, kCellWidth, kCellHeight};
}

// The wire at the right edge, shared by the fret cells and the nut.
void drawFretWire(QImage& strip, const QRect& cell) {
  fillRect(strip, {cell.left() + kFretWire, 0, 1, kCellHeight}, colour::kWhite);
  fillRect(strip, {cell.left() + kFretWire + 1, 0, 1, kCellHeight}, colour::kMidGrey);
}

// The black left edge is the shadow of the wire of the cell before. The string rests on the
// wires, so it runs over them and stays unbroken along the board.
void drawFretCell(QImage& strip, int index, QRgb field) {
  const QRect cell = cellRect(index);
  fillRect(strip, cell, field);
  fillRect(strip, {cell.left(), 0, 1, kCellHeight}, colour::kBlack);
  drawFretWire(strip, cell);
  fillRect(strip, {cell.left(), 9, kCellWidth, 1}, colour::kWhite);
  fillRect(strip, {cell.left(), 10, kCellWidth, 1}, colour::kMidGrey);
  fillRect(strip, {cell.left(), 11, kCellWidth, 1}, colour::kBlack);
}

// The strings start at the nut, so the nut cell carries none.
void drawNutCell(QImage& strip, int index) {
  const QRect cell = cellRect(index);
  fillRect(strip, cell, colour::kMaroon);
  drawFretWire(strip, cell);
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
void drawTuningLabel(QImage& strip, int index, const NoteName& name) {
  const QRect cell = cellRect(index);
  fillRect(strip, cell, colour::kWhite);
  fillRect(strip, {cell.right(), 0, 1, kCellHeight}, colour::kBlack);
  const QRect textBox(cell.left(), 0, kCellWidth - 1, kCellHeight);
  if (name.flat) {
    drawCentred(
        strip, {{boldFont(), name.letter, colour::kBlack}, {boldFlatFont(), "b", colour::kFlatRed}},
        textBox);
  } else {
    drawCentred(strip, {{boldFont(), name.letter, colour::kBlack}}, textBox);
  }
}

// The numbers stand above the board on the white background, so each box sits over the space
// between two fret wires and leaves a white gap to its neighbours and to the first string.
void drawFretNumber(QImage& strip, int index, int fret) {
  const QRect cell = cellRect(index);
  fillRect(strip, cell, colour::kWhite);
  const QRect box(cell.left() + 1, 2, kCellWidth - 3, kCellHeight - 3);
  fillRect(strip, box, colour::kBlack);
  fillRect(strip, box.adjusted(1, 1, -1, -1), colour::kWhite);
  const std::string digits = std::to_string(fret);
  drawCentred(strip, {{boldFont(), digits, colour::kBlack}}, box.adjusted(1, 1, -1, -1));
}

}  // namespace

QImage drawBoardStrip() {
  QImage strip = blankImage(kCellCount * kCellWidth, kCellHeight, colour::kWhite);
  drawFretCell(strip, 0, colour::kMidGrey);
  drawFretCell(strip, 1, colour::kLightGrey);
  drawFretCell(strip, 2, colour::kMaroon);
  drawNutCell(strip, 3);
  for (int pitch = 0; pitch < 12; ++pitch) {
    drawTuningLabel(strip, 4 + pitch, kTuningNames[pitch]);
  }
  for (int fret = 1; fret <= 24; ++fret) {
    drawFretNumber(strip, 15 + fret, fret);
  }
  return strip;
}

}  // namespace artgen
