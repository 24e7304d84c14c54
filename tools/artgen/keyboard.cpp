// The keyboard bar's picture and the dot laid over a key. The dots are placed by key position,
// so the key geometry here is fixed to the pixel.
#include <array>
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

void drawWhiteKey(QImage& keyboard, int x) {
  fillRect(keyboard, {x, kKeyTop, kFaceWidth, kKeyBottom - kKeyTop + 1}, colour::kWhite);
  fillRect(keyboard, {x + kFaceWidth, kKeyTop, 1, kShadowRow - kKeyTop + 1}, colour::kKeyShadow);
  fillRect(keyboard, {x, kShadowRow, kFaceWidth + 1, 1}, colour::kKeyShadow);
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

QImage drawKeyboard() {
  QImage keyboard = blankImage(kWidth, kHeight, colour::kBlack);
  for (int key = 0; key < kWhiteKeys; ++key) {
    drawWhiteKey(keyboard, kFirstKeyX + key * kKeyPitch);
  }
  // Within an octave of white keys C D E F G A B, a black key follows each of C, D, F, G, A.
  constexpr std::array<bool, 7> kBlackAfter{true, true, false, true, true, true, false};
  for (int key = 0; key < kWhiteKeys; ++key) {
    if (kBlackAfter[key % 7]) {
      drawBlackKey(keyboard, kFirstKeyX + key * kKeyPitch + kFaceWidth + 1);
    }
  }
  return keyboard;
}

QImage drawKeyDot() {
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
