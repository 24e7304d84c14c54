// The three mark strips: a shaded disc per cell on the mask colour, labelled by interval or by
// note name. The disc's outer edge is hard: a pixel belongs to the disc or is exactly the mask
// colour, so no edge pixel is ever blended towards blue. At scale 2 the outline's inner edge fades
// into the face, a rounding the small disc has no room for; its outer edge stays as hard.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "artwork.h"
#include "canvas.h"
#include "pixel_font.h"

namespace artgen {
namespace {

constexpr int kCellSize = 20;
constexpr int kCellCount = 24;
constexpr double kCentre = kCellSize / 2.0;
constexpr double kRadius = 8.0;
constexpr double kStepDarkening = 0.55;
// The widest label that still keeps clear of the outline across the disc's middle rows.
constexpr int kWidestLabel = 12;
// The light falls from the upper left; the face darkens towards the lower right.
constexpr double kHighlightOffset = -2.5;

struct FaceColours {
  QRgb lit;
  QRgb shaded;
};

constexpr FaceColours kWhiteFace{colour::kWhite, 0xff9a967a};
constexpr FaceColours kRedFace{0xffff2020, 0xff980000};

// The disc's measures at a picture scale.
struct Disc {
  int scale;
  int cell() const { return kCellSize * scale; }
  double centre() const { return kCentre * scale; }
  double radius() const { return kRadius * scale; }
  double distance(int px, int py) const {
    return std::hypot(px + 0.5 - centre(), py + 0.5 - centre());
  }
  bool inside(int px, int py) const { return distance(px, py) <= radius(); }
};

QRgb faceColourAt(const Disc& disc, const FaceColours& face, double x, double y) {
  const double hx = disc.centre() + kHighlightOffset * disc.scale;
  const double reach = disc.radius() - kHighlightOffset * disc.scale * std::sqrt(2.0);
  const double s = std::hypot(x - hx, y - hx) / reach;
  const double t = std::clamp((s - 0.45) / 0.55, 0.0, 1.0);
  return mix(face.lit, face.shaded, t * t * (3 - 2 * t));
}

// The outline is the disc's rim of whole black pixels; where the rim steps diagonally, the face
// pixel tucked into the step is darkened half way, which rounds the circle without touching the
// mask colour.
QRgb discPixel(const Disc& disc, const FaceColours& face, int px, int py) {
  const auto outside = [&disc, px, py](int dx, int dy) { return !disc.inside(px + dx, py + dy); };
  if (outside(1, 0) || outside(-1, 0) || outside(0, 1) || outside(0, -1)) {
    return colour::kBlack;
  }
  const QRgb inner = faceColourAt(disc, face, px + 0.5, py + 0.5);
  if (outside(1, 1) || outside(-1, 1) || outside(1, -1) || outside(-1, -1)) {
    return mix(inner, colour::kBlack, kStepDarkening);
  }
  return inner;
}

// Twice the size: the outline is a ring of kOutline2x pixels, solid black out to the disc's hard
// edge, and its inner edge fades into the face over one pixel by how far the pixel reaches in.
constexpr double kOutline2x = 1.5;

QRgb discPixel2x(const Disc& disc, const FaceColours& face, int px, int py) {
  const double depth = disc.radius() - disc.distance(px, py);
  const double blackness = std::clamp(kOutline2x + 0.5 - depth, 0.0, 1.0);
  if (blackness >= 1.0) {
    return colour::kBlack;
  }
  return mix(faceColourAt(disc, face, px + 0.5, py + 0.5), colour::kBlack, blackness);
}

void drawDisc(QImage& strip, int index, const FaceColours& face, int scale) {
  const Disc disc{scale};
  const int left = index * disc.cell();
  for (int y = 0; y < disc.cell(); ++y) {
    for (int x = 0; x < disc.cell(); ++x) {
      QRgb pixel = colour::kMask;
      if (disc.inside(x, y)) {
        pixel = scale == 1 ? discPixel(disc, face, x, y) : discPixel2x(disc, face, x, y);
      }
      strip.setPixel(left + x, y, pixel);
    }
  }
}

struct Mark {
  std::string_view label;
  bool flat = false;
  bool redFace = false;
  QRgb ink = colour::kBlack;
};

constexpr Mark plain(std::string_view label) {
  return {label};
}
constexpr Mark flat(std::string_view label) {
  return {label, true};
}
constexpr Mark onRed(std::string_view label, QRgb ink = colour::kBlack) {
  return {label, false, true, ink};
}

// Label box: the disc's bounding square, so labels centre on the disc.
QRect labelBox(int index, int scale) {
  const Disc disc{scale};
  const int inset = static_cast<int>(disc.centre() - disc.radius());
  return {index * disc.cell() + inset, inset, disc.cell() - 2 * inset, disc.cell() - 2 * inset};
}

void drawLabel(QImage& strip, int index, const Mark& mark, const PixelFont& font, int scale) {
  const PixelFont& flatFont = fontsAt(scale).numeralFlat;
  if (mark.flat) {
    // "VIIb" would touch the outline; the red of the flat sets it apart even without a gap.
    const int flatWidth = font.textWidth(mark.label) + scale + flatFont.textWidth("b");
    drawCentred(strip, {{font, mark.label, mark.ink}, {flatFont, "b", colour::kFlatRed}},
                labelBox(index, scale), flatWidth > kWidestLabel * scale ? 0 : scale);
  } else if (!mark.label.empty()) {
    drawCentred(strip, {{font, mark.label, mark.ink}}, labelBox(index, scale), scale);
  }
}

using MarkRow = std::array<Mark, kCellCount>;

QImage drawMarks(const MarkRow& marks, const PixelFont& font, int scale) {
  const int cell = kCellSize * scale;
  QImage strip = blankImage(kCellCount * cell, cell, colour::kMask);
  for (int i = 0; i < kCellCount; ++i) {
    drawDisc(strip, i, marks[i].redFace ? kRedFace : kWhiteFace, scale);
    drawLabel(strip, i, marks[i], font, scale);
  }
  return strip;
}

}  // namespace

// Cell k is the interval of k semitones above the root; the octave, cell 12, is a plain face.
QImage drawRomanMarks(int scale) {
  // clang-format off
  return drawMarks(MarkRow{
      onRed("I"), flat("II"), plain("II"), flat("III"), plain("III"), plain("IV"),
      flat("V"), plain("V"), flat("VI"), plain("VI"), flat("VII"), plain("VII"),
      plain(""), flat("IX"), plain("IX"), flat("X"), plain("X"), plain("XI"),
      flat("12"), plain("12"), flat("13"), plain("13"), flat("14"), plain("14")},
      fontsAt(scale).numeral, scale);
  // clang-format on
}

QImage drawArabicMarks(int scale) {
  // clang-format off
  return drawMarks(MarkRow{
      onRed("1", colour::kWhite), flat("2"), plain("2"), flat("3"), plain("3"), plain("4"),
      flat("5"), plain("5"), flat("6"), plain("6"), flat("7"), plain("7"),
      onRed("8", colour::kWhite), flat("9"), plain("9"), flat("10"), plain("10"), plain("11"),
      flat("12"), plain("12"), flat("13"), plain("13"), flat("14"), plain("14")},
      fontsAt(scale).numeral, scale);
  // clang-format on
}

// Cells 0 to 11 are the pitch classes from C, a lower-case letter naming the flat of that
// letter; cells 12 to 23 repeat them on the red face that marks the root.
QImage drawNoteMarks(int scale) {
  constexpr std::array<std::string_view, 12> kNames{"C", "d", "D", "e", "E", "F",
                                                    "g", "G", "a", "A", "b", "B"};
  MarkRow marks;
  for (int i = 0; i < kCellCount; ++i) {
    marks[i] = {kNames[i % 12], false, i >= 12};
  }
  return drawMarks(marks, fontsAt(scale).bold, scale);
}

}  // namespace artgen
