// The keyboard bar's picture and the dot laid over a key. The dots are placed by key position,
// so the key geometry here is fixed to the pixel; at scale 2 every measure doubles, and the black
// keys' lit edge and front get the single-pixel bevels the small keys have no room for.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "artwork.h"
#include "canvas.h"

namespace artgen {
namespace {

constexpr int kWidth = 257;
constexpr int kHeight = 36;
constexpr int kWhiteKeys = 21;
constexpr int kKeyPitch = 12;
constexpr int kFirstKeyX = 3;
constexpr int kFaceWidth = 10;
constexpr int kKeyTop = 3;
constexpr int kKeyBottom = 31;
constexpr int kShadowRow = kKeyBottom + 1;
constexpr int kBlackKeyWidth = 7;
constexpr int kBlackKeyBottom = 23;

// Grey of the black keys' lit left edge and front: enough to show the keys' shape, dark enough
// that a key still reads black.
constexpr QRgb kBlackKeyHighlight = 0xff484848;
constexpr QRgb kBlackKeyFront = 0xff303030;

void drawWhiteKey(QImage& keyboard, int x, int s) {
  fillRect(keyboard, {x, kKeyTop * s, kFaceWidth * s, (kKeyBottom - kKeyTop + 1) * s},
           colour::kWhite);
  fillRect(keyboard, {x + kFaceWidth * s, kKeyTop * s, s, (kShadowRow - kKeyTop + 1) * s},
           colour::kKeyShadow);
  fillRect(keyboard, {x, kShadowRow * s, (kFaceWidth + 1) * s, s}, colour::kKeyShadow);
}

// gap is the black column between the two white keys the black key stands on; it is centred
// there, three pixels to either side.
void drawBlackKey(QImage& keyboard, int gap) {
  const int left = gap - kBlackKeyWidth / 2;
  const int height = kBlackKeyBottom - kKeyTop + 1;
  fillRect(keyboard, {left, kKeyTop, kBlackKeyWidth, height}, colour::kBlack);
  fillRect(keyboard, {left + 1, kKeyTop, 1, height - 3}, kBlackKeyHighlight);
  fillRect(keyboard, {left + 2, kBlackKeyBottom - 2, kBlackKeyWidth - 3, 2}, kBlackKeyFront);
}

// Twice the size, centred on the two-pixel gap: the lit edge fades off to the right, and the
// front is a slope whose upper edge catches the light.
void drawBlackKey2x(QImage& keyboard, int gap) {
  constexpr int kTop = kKeyTop * 2;
  constexpr int kBottom = kBlackKeyBottom * 2 + 1;
  constexpr int kFrontTop = kBottom - 5;
  const int left = gap - kBlackKeyWidth + 1;
  fillRect(keyboard, {left, kTop, kBlackKeyWidth * 2, kBottom - kTop + 1}, colour::kBlack);
  fillRect(keyboard, {left + 2, kTop, 1, kFrontTop - kTop}, kBlackKeyHighlight);
  fillRect(keyboard, {left + 3, kTop, 1, kFrontTop - kTop - 1},
           mix(kBlackKeyHighlight, colour::kBlack, 0.5));
  fillRect(keyboard, {left + 4, kFrontTop, kBlackKeyWidth * 2 - 6, 4}, kBlackKeyFront);
  fillRect(keyboard, {left + 4, kFrontTop, kBlackKeyWidth * 2 - 6, 1}, kBlackKeyHighlight);
}

QRgb dotColour(char key) {
  switch (key) {
    case 'O':
      return colour::kOlive;
    case 'K':
      return colour::kBlack;
    case 'R':
      return colour::kRed;
    case 'H':
      return 0xffff9090;
    case 'S':
      return 0xffb00000;
    default:
      return colour::kLightGrey;
  }
}

}  // namespace

QImage drawKeyboard(int scale) {
  QImage keyboard = blankImage(kWidth * scale, kHeight * scale, colour::kBlack);
  for (int key = 0; key < kWhiteKeys; ++key) {
    drawWhiteKey(keyboard, (kFirstKeyX + key * kKeyPitch) * scale, scale);
  }
  // Within an octave of white keys C D E F G A B, a black key follows each of C, D, F, G, A.
  constexpr std::array<bool, 7> kBlackAfter{true, true, false, true, true, true, false};
  for (int key = 0; key < kWhiteKeys; ++key) {
    if (kBlackAfter[key % 7]) {
      const int gap = (kFirstKeyX + key * kKeyPitch + kFaceWidth + 1) * scale;
      if (scale == 1) {
        drawBlackKey(keyboard, gap);
      } else {
        drawBlackKey2x(keyboard, gap);
      }
    }
  }
  return keyboard;
}

namespace {

// Twice the size, the dot is drawn from its circle: the outline two pixels wide, olive where the
// circle only grazes a pixel, a highlight to the upper left and a shade to the lower right.
constexpr double kDotRadius2x = 7.8;

double dotCoverage(int px, int py) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      inside += std::hypot(px + (sx + 0.5) / 4 - 8, py + (sy + 0.5) / 4 - 8) <= kDotRadius2x;
    }
  }
  return inside / 16.0;
}

QRgb dotPixel2x(int px, int py) {
  const double coverage = dotCoverage(px, py);
  if (coverage < 0.2) {
    return colour::kLightGrey;
  }
  if (coverage < 0.5) {
    return colour::kOlive;
  }
  const double x = px + 0.5 - 8;
  const double y = py + 0.5 - 8;
  const double depth = kDotRadius2x - std::hypot(x, y);
  const double blackness = std::clamp(2.5 - depth, 0.0, 1.0);
  // Lit from the upper left like the marks: highlight, then the red, then its shade.
  const double s = std::hypot(x + 2.5, y + 2.5) / (kDotRadius2x + 2.5 * std::sqrt(2.0));
  const QRgb face = s < 0.3 ? mix(dotColour('H'), colour::kRed, s / 0.3)
                            : mix(colour::kRed, dotColour('S'), (s - 0.3) / 0.5);
  return mix(face, colour::kBlack, blackness);
}

QImage drawKeyDot2x() {
  QImage dot = blankImage(16, 16, colour::kLightGrey);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      dot.setPixel(x, y, dotPixel2x(x, y));
    }
  }
  return dot;
}

}  // namespace

QImage drawKeyDot(int scale) {
  if (scale == 2) {
    return drawKeyDot2x();
  }
  // G light grey of the bar behind the dot, O olive smoothing, K outline, R red,
  // H the highlight and S the shade of the red.
  constexpr std::array<std::string_view, 8> kRows{
      "GGOKKOGG", "GKKRRKKG", "OKHHRRKO", "KRHRRRRK",
      "KRRRRRSK", "OKRRRSKO", "GKKSSKKG", "GGOKKOGG",
  };
  QImage dot = blankImage(8, 8, colour::kLightGrey);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      dot.setPixel(x, y, dotColour(kRows[y][x]));
    }
  }
  return dot;
}

}  // namespace artgen
