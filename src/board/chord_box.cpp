#include "board/chord_box.h"

#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstddef>

#include "board/sheet_fonts.h"

namespace {

constexpr int kStringGap = 14;
constexpr int kFretGap = 18;
constexpr int kLeft = 28;  // room for the position number
constexpr int kRight = 10;
constexpr int kTop = 16;  // room for the crosses and rings
constexpr int kBottom = 4;
constexpr int kNut = 3;
constexpr int kDot = 12;
constexpr int kMinimumRows = 5;
const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);

int StringCount(const shapes::ChordShape& shape) {
  return std::clamp(shape.stringCount, 0, kMaxStrings);
}

int FretOf(const shapes::ChordShape& shape, int string) {
  return shape.frets[static_cast<std::size_t>(string)];
}

// x of a string's line: string index stringCount - 1 on the left, string 1 on the right.
int StringX(const shapes::ChordShape& shape, int string) {
  return kLeft + (StringCount(shape) - 1 - string) * kStringGap;
}

int HighestFret(const shapes::ChordShape& shape) {
  int highest = 0;
  for (int i = 0; i < StringCount(shape); ++i)
    highest = std::max(highest, FretOf(shape, i));
  return highest;
}

int LowestFretted(const shapes::ChordShape& shape) {
  int lowest = 0;
  for (int i = 0; i < StringCount(shape); ++i) {
    const int fret = FretOf(shape, i);
    if (fret > 0 && (lowest == 0 || fret < lowest))
      lowest = fret;
  }
  return lowest;
}

// Centre of the row of fret `fret`, shown in a diagram starting at `first`.
int RowCentreY(int fret, int first) {
  return kTop + (fret - first) * kFretGap + kFretGap / 2;
}

QFont DiagramFont(int pixels, bool bold) {
  QFont font = SheetFont();
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void DrawGrid(QPainter& painter, const shapes::ChordShape& shape, int first, int rows) {
  const int strings = StringCount(shape);
  const int width = (strings - 1) * kStringGap + 1;
  for (int i = 0; i < strings; ++i)
    painter.fillRect(QRect(StringX(shape, i), kTop, 1, rows * kFretGap + 1), kInk);
  for (int r = 0; r <= rows; ++r)
    painter.fillRect(QRect(kLeft, kTop + r * kFretGap, width, 1), kInk);
  if (first == 1) {
    painter.fillRect(QRect(kLeft, kTop - kNut + 1, width, kNut), kInk);
  } else {
    painter.setFont(DiagramFont(11, false));
    painter.setPen(kInk);
    const QRect label(0, kTop, kLeft - 4, kFretGap);
    painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1fr").arg(first));
  }
}

void DrawOpenAndMuted(QPainter& painter, const shapes::ChordShape& shape) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kInk, 1.2));
  const int y = kTop - kNut - 7;
  for (int i = 0; i < StringCount(shape); ++i) {
    const int x = StringX(shape, i);
    const int fret = FretOf(shape, i);
    if (fret == shapes::kOpen) {
      painter.drawEllipse(QRectF(x - 3.5, y - 3.5, 8, 8));
    } else if (fret == shapes::kMuted) {
      painter.drawLine(QPointF(x - 3.5, y - 3.5), QPointF(x + 4.5, y + 4.5));
      painter.drawLine(QPointF(x + 4.5, y - 3.5), QPointF(x - 3.5, y + 4.5));
    }
  }
}

void DrawFinger(QPainter& painter, QPointF centre, int finger) {
  if (finger < 1 || finger > shapes::kFingers)
    return;
  painter.setPen(kPaper);
  painter.drawText(QRectF(centre.x() - kDot / 2.0, centre.y() - kDot / 2.0, kDot, kDot),
                   Qt::AlignCenter, QString::number(finger));
}

void DrawBarre(QPainter& painter, const shapes::ChordShape& shape, int first) {
  if (!shape.HasBarre())
    return;
  const int left = StringX(shape, shape.barre.lastString);
  const int right = StringX(shape, shape.barre.firstString);
  const int y = RowCentreY(shape.barre.fret, first);
  QPainterPath bar;
  bar.addRoundedRect(
      QRectF(left - kDot / 2.0 + 0.5, y - kDot / 2.0 + 0.5, right - left + kDot, kDot), kDot / 2.0,
      kDot / 2.0);
  painter.fillPath(bar, kInk);
  DrawFinger(painter, QPointF((left + right) / 2.0 + 0.5, y + 0.5), 1);
}

void DrawDots(QPainter& painter, const shapes::ChordShape& shape, int first) {
  for (int i = 0; i < StringCount(shape); ++i) {
    const int fret = FretOf(shape, i);
    if (fret <= 0)
      continue;
    const bool underBarre = shape.HasBarre() && fret == shape.barre.fret &&
                            i >= shape.barre.firstString && i <= shape.barre.lastString;
    if (underBarre)
      continue;
    const QPointF centre(StringX(shape, i) + 0.5, RowCentreY(fret, first) + 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(centre, kDot / 2.0, kDot / 2.0);
    DrawFinger(painter, centre, shape.fingers[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

int ChordBoxFirstFret(const shapes::ChordShape& shape) {
  if (HighestFret(shape) <= kMinimumRows)
    return 1;
  return std::max(1, LowestFretted(shape));
}

int ChordBoxRows(const shapes::ChordShape& shape) {
  return std::max(kMinimumRows, HighestFret(shape) - ChordBoxFirstFret(shape) + 1);
}

QSize ChordBoxSize(const shapes::ChordShape& shape) {
  const int strings = std::max(StringCount(shape), 1);
  return QSize(kLeft + (strings - 1) * kStringGap + 1 + kRight,
               kTop + ChordBoxRows(shape) * kFretGap + 1 + kBottom);
}

void DrawChordBox(QPainter& painter, QPoint topLeft, const shapes::ChordShape& shape) {
  if (StringCount(shape) == 0)
    return;
  painter.save();
  painter.translate(topLeft);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const int first = ChordBoxFirstFret(shape);
  DrawGrid(painter, shape, first, ChordBoxRows(shape));
  DrawOpenAndMuted(painter, shape);
  painter.setFont(DiagramFont(9, true));
  DrawBarre(painter, shape, first);
  DrawDots(painter, shape, first);
  painter.restore();
}

QImage RenderChordBox(const shapes::ChordShape& shape, int scale) {
  scale = std::max(scale, 1);
  QImage picture(ChordBoxSize(shape) * scale, QImage::Format_RGB32);
  picture.fill(kPaper);
  QPainter painter(&picture);
  painter.scale(scale, scale);
  DrawChordBox(painter, QPoint(0, 0), shape);
  return picture;
}
