// Pixel-exact drawing helpers shared by every bitmap of the generator. The artwork is made of
// single pixels and solid rectangles so that every stated colour lands exactly where it belongs.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

namespace artgen {

namespace colour {
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kMidGrey = 0xff808080;    // (128, 128, 128)
inline constexpr QRgb kLightGrey = 0xffc0c0c0;  // (192, 192, 192)
inline constexpr QRgb kMaroon = 0xff800000;     // (128, 0, 0)
inline constexpr QRgb kOlive = 0xff808000;      // (128, 128, 0)
inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kFlatRed =
    0xffd00000;  // the small "b" of a flat: a touch darker reads crisper
inline constexpr QRgb kKeyShadow = 0xffada990;  // (173, 169, 144)
// Transparent wherever an image strip is drawn; nothing else may come near this value.
inline constexpr QRgb kMask = 0xff0000ff;
}  // namespace colour

// An opaque image of the given size filled with one colour.
QImage blankImage(int width, int height, QRgb fill);

void fillRect(QImage& image, const QRect& rect, QRgb colour);

// Linear blend from a (t = 0) to b (t = 1), per channel, rounded.
QRgb mix(QRgb a, QRgb b, double t);

}  // namespace artgen
