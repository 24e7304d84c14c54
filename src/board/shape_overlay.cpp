#include "board/shape_overlay.h"

#include <QPen>
#include <QRectF>
#include <algorithm>

#include "board/board_render.h"

namespace {

const QColor kShapeInk(204, 0, 0);
const QColor kBarreInk(40, 40, 40);

int ShapeStrings(const BoardScene& scene) {
  return std::min(std::clamp(scene.material.stringCount, 0, kMaxStrings), scene.shape->stringCount);
}

int FretOn(const shapes::ChordShape& shape, int string) {
  return shape.frets[static_cast<std::size_t>(string)];
}

// Where a cross or ring goes in string `string`'s tuning label: the half of the cell next to the
// nut, clear of the label's letters.
QRectF NutSideSpot(QPoint topLeft, const BoardGrid& grid, int string) {
  const QPointF cell = topLeft + grid.CellOrigin(0, string + 1);
  const double size = grid.cell.height() * 0.34;
  // Right-handed the nut is right of the labels, left-handed left of them.
  const double centre = grid.cell.width() * (grid.leftHanded ? 0.21 : 0.79);
  return QRectF(cell.x() + centre - size / 2, cell.y() + (grid.cell.height() - size) / 2, size,
                size);
}

}  // namespace

double MarkOpacity(const BoardScene& scene, int column, int row) {
  if (scene.shape == nullptr || row < 1 || row > kMaxStrings)
    return 1;
  return FretOn(*scene.shape, row - 1) == column - 1 ? 1 : kDimmedMarkOpacity;
}

void DrawShapeUnderMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                         const StripSet& strips) {
  const shapes::ChordShape* shape = scene.shape;
  if (shape == nullptr || !shape->HasBarre() || strips.boardStrip == nullptr)
    return;
  const BoardGrid grid = BoardGrid::Of(scene.material, strips, {1, scene.look.leftHanded});
  const QPoint first =
      topLeft + grid.CellOrigin(shape->barre.fret + 1, shape->barre.firstString + 1);
  const QPoint last = topLeft + grid.CellOrigin(shape->barre.fret + 1, shape->barre.lastString + 1);
  const double width = grid.cell.width() * 0.45;
  const QRectF bar(first.x() + (grid.cell.width() - width) / 2,
                   first.y() + grid.cell.height() * 0.15, width,
                   last.y() - first.y() + grid.cell.height() * 0.7);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBarreInk);
  painter.drawRoundedRect(bar, width / 2, width / 2);
  painter.restore();
}

void DrawShapeOverMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                        const StripSet& strips) {
  const shapes::ChordShape* shape = scene.shape;
  if (shape == nullptr || strips.boardStrip == nullptr)
    return;
  const BoardGrid grid = BoardGrid::Of(scene.material, strips, {1, scene.look.leftHanded});
  const ImageStrip* notes = strips.markStrips[kNoteNameMode].get();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Note marks enlarged with the board keep their pixels, as the other marks do.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setPen(QPen(kShapeInk, grid.cell.height() / 10.0, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < ShapeStrings(scene); ++i) {
    const int fret = FretOn(*shape, i);
    const QRectF spot = NutSideSpot(topLeft, grid, i);
    if (fret == shapes::kMuted) {
      painter.drawLine(spot.topLeft(), spot.bottomRight());
      painter.drawLine(spot.topRight(), spot.bottomLeft());
      continue;
    }
    if (fret == shapes::kOpen)
      painter.drawEllipse(spot);
    // A picked fret that sounds no chord tone still shows what sounds there.
    const bool marked =
        fret < kMaxFrets &&
        scene.fretMarks[static_cast<std::size_t>(fret)][static_cast<std::size_t>(i)] != 0;
    if (!marked && notes != nullptr && fret >= 0) {
      const int pitch =
          ((scene.material.tuning[static_cast<std::size_t>(i)] + fret) % 12 + 12) % 12;
      notes->Draw(painter, pitch, topLeft + grid.CellOrigin(fret + 1, i + 1));
    }
  }
  painter.restore();
}
