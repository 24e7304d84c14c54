// The title picture: a faded electric guitar on the right, the program's name in broad-nib
// italic script on the left and the maker's line below it. Paths and pixel glyphs only, so the
// picture does not depend on the fonts installed.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

#include "artwork.h"
#include "canvas.h"
#include "pixel_font.h"

namespace artgen {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 160;

// --- The guitar, in its own frame: x along the neck from the headstock's tip, y across. ---

constexpr double kNut = 34;
constexpr double kNeckJoint = 134;
constexpr double kBridge = 192;
constexpr double kScaleLength = kBridge - kNut;

QPainterPath headstock() {
  QPainterPath path(QPointF(kNut, -4.5));
  path.cubicTo(28, -6, 22, -10, 14, -12);
  path.cubicTo(6, -14, 0, -12.5, 0, -7);
  path.cubicTo(0, -2.5, 4, -0.5, 9, 0.5);
  path.cubicTo(15, 1.5, 20, 6, 26, 6);
  path.cubicTo(30, 6, 32, 4.5, kNut, 4.5);
  path.closeSubpath();
  return path;
}

// An offset double cutaway: the bass-side horn reaches further towards the neck.
QPainterPath body() {
  QPainterPath path(QPointF(0, -6));
  path.cubicTo(-3, -11, -11, -11, -14, -17);
  path.cubicTo(-17, -23, 2, -23, 16, -23);
  path.cubicTo(28, -23, 34, -31, 48, -31);
  path.cubicTo(66, -31, 75, -22, 75, 0);
  path.cubicTo(75, 22, 66, 31, 48, 31);
  path.cubicTo(34, 31, 28, 25, 16, 25);
  path.cubicTo(4, 25, -8, 23, -7, 17);
  path.cubicTo(-6, 12, -3, 8, 0, 6);
  path.closeSubpath();
  return path.translated(kNeckJoint, 0);
}

QPainterPath pickguard() {
  QPainterPath path(QPointF(2, -8));
  path.cubicTo(-4, -12, -9, -14, -9, -17);
  path.cubicTo(-8, -20, 6, -19, 18, -19);
  path.cubicTo(30, -19, 36, -14, 42, -12);
  path.cubicTo(46, -10, 48, -2, 46, 6);
  path.cubicTo(54, 10, 58, 18, 52, 24);
  path.cubicTo(42, 28, 28, 22, 16, 21);
  path.cubicTo(4, 20, -4, 18, -3, 14);
  path.cubicTo(-2, 10, 0, 8, 2, 8);
  path.closeSubpath();
  return path.translated(kNeckJoint, 0);
}

double fretPosition(int fret) {
  return kNut + kScaleLength * (1.0 - std::pow(2.0, -fret / 12.0));
}

double neckHalfWidth(double x) {
  return 4.5 + 1.2 * (x - kNut) / (kNeckJoint - kNut);
}

void drawNeck(QPainter& p) {
  constexpr double kNeckEnd = kNeckJoint + 10;
  QPainterPath neck(QPointF(kNut, -neckHalfWidth(kNut)));
  neck.lineTo(kNeckEnd, -neckHalfWidth(kNeckEnd));
  neck.lineTo(kNeckEnd, neckHalfWidth(kNeckEnd));
  neck.lineTo(kNut, neckHalfWidth(kNut));
  neck.closeSubpath();
  p.setPen(QPen(QColor(168, 168, 168), 0.8));
  p.setBrush(QColor(208, 208, 204));
  p.drawPath(neck);
  p.setPen(QPen(QColor(236, 236, 236), 0.6));
  for (int fret = 1; fret <= 21 && fretPosition(fret) < kNeckEnd; ++fret) {
    const double x = fretPosition(fret);
    p.drawLine(QPointF(x, -neckHalfWidth(x) + 0.4), QPointF(x, neckHalfWidth(x) - 0.4));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(238, 238, 238));
  for (const int fret : {3, 5, 7, 9, 15, 17, 19, 21}) {
    const double x = (fretPosition(fret - 1) + fretPosition(fret)) / 2;
    p.drawEllipse(QPointF(x, 0), 0.9, 0.9);
  }
  const double octave = (fretPosition(11) + fretPosition(12)) / 2;
  p.drawEllipse(QPointF(octave, -2.3), 0.9, 0.9);
  p.drawEllipse(QPointF(octave, 2.3), 0.9, 0.9);
  p.setBrush(QColor(244, 244, 240));
  p.drawRect(QRectF(kNut - 1.2, -neckHalfWidth(kNut), 1.2, 2 * neckHalfWidth(kNut)));
}

void drawHeadstock(QPainter& p) {
  p.setPen(QPen(QColor(168, 168, 168), 0.8));
  p.setBrush(QColor(208, 208, 204));
  p.drawPath(headstock());
  // Six tuners in a line along the bass side, their keys standing out over the edge.
  for (int i = 0; i < 6; ++i) {
    const double x = 6 + i * 4.6;
    const double edge = -12.4 + i * 1.45;
    p.setBrush(QColor(190, 190, 190));
    p.drawEllipse(QPointF(x, edge - 2.2), 1.5, 1.1);
    p.setBrush(QColor(226, 226, 226));
    p.drawEllipse(QPointF(x, edge + 2.6), 1.1, 1.1);
  }
}

void drawBody(QPainter& p) {
  QRadialGradient shade(QPointF(kNeckJoint + 40, -10), 60);
  shade.setColorAt(0, QColor(222, 222, 218));
  shade.setColorAt(1, QColor(190, 190, 186));
  p.setPen(QPen(QColor(160, 160, 160), 1.0));
  p.setBrush(shade);
  p.drawPath(body());
  p.setPen(QPen(QColor(196, 196, 196), 0.7));
  p.setBrush(QColor(242, 242, 240));
  p.drawPath(pickguard());
}

void drawHardware(QPainter& p) {
  p.setPen(QPen(QColor(170, 170, 170), 0.6));
  p.setBrush(QColor(214, 214, 214));
  for (const double u : {16.0, 30.0}) {
    p.drawRoundedRect(QRectF(kNeckJoint + u - 2, -7.5, 4, 15), 1.8, 1.8);
  }
  p.save();
  p.translate(kNeckJoint + 46, 0);
  p.rotate(-8);
  p.drawRoundedRect(QRectF(-2, -7.5, 4, 15), 1.8, 1.8);
  p.restore();
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(kBridge - 2, -8, 8, 16));
  p.setBrush(QColor(226, 226, 226));
  for (const QPointF knob : {QPointF(42, 17), QPointF(50, 21), QPointF(58, 21)}) {
    p.drawEllipse(knob + QPointF(kNeckJoint, 0), 2.6, 2.6);
  }
  p.drawEllipse(QPointF(kNeckJoint + 40, 10), 1.4, 1.4);
}

void drawStrings(QPainter& p) {
  p.setPen(QPen(QColor(150, 150, 150), 0.45));
  for (int i = 0; i < 6; ++i) {
    const double across = (i - 2.5) / 2.5;
    p.drawLine(QPointF(kNut, across * 3.6), QPointF(kBridge + 1, across * 5.4));
  }
}

// Neck up to the left, leaving the picture at the top; the body low on the right.
void placeGuitar(QPainter& p) {
  p.translate(146, -67);
  p.rotate(58);
  p.scale(1.2, 1.2);
}

// A soft shadow to the lower right lifts the pale guitar off the background.
void drawGuitarShadow(QPainter& p) {
  p.save();
  p.translate(3, 4);
  placeGuitar(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 20));
  p.drawPath(body());
  p.drawRect(QRectF(0, -6, kNeckJoint, 12));
  p.restore();
}

void drawGuitar(QPainter& p) {
  drawGuitarShadow(p);
  p.save();
  placeGuitar(p);
  drawBody(p);
  drawHardware(p);
  drawNeck(p);
  drawHeadstock(p);
  drawStrings(p);
  p.restore();
}

// --- The name, written with a broad nib. ---

// Centre lines of the letters, upright, baseline at y = 0, x-height 22, capitals 52.
QPainterPath titleStrokes() {
  QPainterPath path;
  // T: a waved bar and a stem that curls back to the left.
  path.moveTo(0, -40);
  path.cubicTo(2, -52, 18, -54, 34, -48);
  path.cubicTo(46, -44, 58, -46, 68, -54);
  path.moveTo(40, -49);
  path.cubicTo(36, -30, 32, -10, 26, -3);
  path.cubicTo(20, 5, 8, 4, 4, -4);
  // a
  path.moveTo(64, -17);
  path.cubicTo(60, -24, 46, -22, 43, -9);
  path.cubicTo(41, 1, 52, 2, 58, -6);
  path.moveTo(65, -22);
  path.cubicTo(62, -12, 58, -1, 63, 0);
  path.cubicTo(67, 1, 72, -6, 74, -12);
  // v
  path.cubicTo(77, -19, 80, -23, 82, -21);
  path.cubicTo(84, -18, 82, -8, 85, -1);
  path.cubicTo(90, -8, 96, -18, 97, -22);
  path.cubicTo(97, -25, 94, -24, 95, -20);
  path.cubicTo(96, -17, 101, -16, 106, -18);
  // l
  path.cubicTo(114, -24, 124, -40, 124, -50);
  path.cubicTo(124, -58, 116, -58, 114, -48);
  path.cubicTo(112, -36, 108, -12, 110, -4);
  path.cubicTo(112, 2, 120, 0, 126, -8);
  // o, ending in a swash
  path.cubicTo(128, -14, 130, -22, 140, -22);
  path.cubicTo(132, -22, 128, -10, 131, -3);
  path.cubicTo(134, 3, 145, 1, 148, -8);
  path.cubicTo(150, -15, 147, -22, 140, -22);
  path.cubicTo(146, -24, 152, -20, 160, -22);
  return path;
}

// A broad nib held at 40 degrees: up-strokes to the right come out as hairlines, down-strokes
// as full-width strokes.
void strokeWithNib(QPainter& p, const QPainterPath& path, const QColor& colour) {
  constexpr double kNibWidth = 6.0;
  constexpr double kNibAngle = 40.0 * std::numbers::pi / 180.0;
  constexpr int kSteps = 24;
  p.setPen(QPen(colour, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i <= kSteps; ++i) {
    const double along = (static_cast<double>(i) / kSteps - 0.5) * kNibWidth;
    p.drawPath(path.translated(along * std::cos(kNibAngle), -along * std::sin(kNibAngle)));
  }
}

void drawTitle(QPainter& p) {
  QTransform italic;
  italic.translate(22, 90);
  italic.shear(-0.32, 0);
  const QPainterPath strokes = italic.map(titleStrokes());
  strokeWithNib(p, strokes.translated(2, 2), QColor(200, 200, 200));
  strokeWithNib(p, strokes, QColor(128, 0, 0));
}

void drawBackground(QPainter& p) {
  QLinearGradient wash(0, 0, 0, kHeight);
  wash.setColorAt(0, QColor(255, 255, 255));
  wash.setColorAt(1, QColor(232, 232, 228));
  p.fillRect(QRect(0, 0, kWidth, kHeight), wash);
}

}  // namespace

QImage drawSplash(int scale) {
  QImage picture = blankImage(kWidth * scale, kHeight * scale, colour::kWhite);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The paths are drawn again at the larger size, so every curve gets the finer pixels.
    if (scale != 1) {
      p.scale(scale, scale);
    }
    drawBackground(p);
    drawGuitar(p);
    drawTitle(p);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(24, 112.5), QPointF(176, 112.5));
  }
  fontsAt(scale).capitals.draw(picture, "TAVLO SOFTWARE", 30 * scale, 120 * scale,
                               qRgb(72, 72, 72));
  return picture;
}

}  // namespace artgen
