#include "board/board_render.h"

#include <QRegion>
#include <algorithm>
#include <array>
#include <cstdint>

#include "board/shape_overlay.h"

namespace {

// Each fretboard's strings and frets stay within what the mark grid and the tunings hold, so a
// damaged instrument can never make a paint read outside them.
int UsedStrings(const MaterialRecord& material) {
  return std::clamp(material.stringCount, 0, kMaxStrings);
}
int UsedFrets(const MaterialRecord& material) {
  return std::clamp(material.fretCount, 0, kMaxFrets);
}

int BoardCellFor(int position) {
  if (position == 0)
    return board_cell::kNut;
  switch (position % 12) {
    case 0:
      return board_cell::kOctaveFret;
    case 3:
    case 5:
    case 7:
    case 9:
      return board_cell::kInlayFret;
    default:
      return board_cell::kPlainFret;
  }
}

int PitchClass(int pitch) {
  return ((pitch % 12) + 12) % 12;
}

// The strip cell that labels mark value m sounding pitch class `pitch`, or -1 for none.
int MarkCellFor(const BoardScene& scene, const ImageStrip& strip, int m, int pitch) {
  if (m < 1 || m > strip.GetImageCount())
    return -1;
  if (scene.pointMode != 2)
    return m - 1;
  // Note names; the root's own note is the same name on a red face.
  return pitch == scene.root ? pitch + 12 : pitch;
}

}  // namespace

QSize BoardSize(const MaterialRecord& material, const StripSet& strips) {
  const ImageStrip* board = strips.boardStrip.get();
  if (board == nullptr)
    return {};
  return QSize((UsedFrets(material) + 2) * board->cellWidth,
               (UsedStrings(material) + 1) * board->cellHeight);
}

QPoint BoardOrigin(QSize window, QSize board) {
  // Each halving on its own, so odd sizes place the board exactly as the view always has.
  const int left = window.width() / 2 - board.width() / 2;
  const int top = window.height() / 2 - board.height() / 2;
  return QPoint(std::max(left, 0), std::max(top, 0));
}

BoardGrid BoardGrid::Of(const MaterialRecord& material, const StripSet& strips, BoardLook look) {
  const ImageStrip* board = strips.boardStrip.get();
  const int zoom = std::clamp(look.zoom, 1, kMaxBoardZoom);
  return BoardGrid{UsedFrets(material) + 2, UsedStrings(material) + 1,
                   board ? QSize(board->cellWidth, board->cellHeight) * zoom : QSize(),
                   look.leftHanded};
}

std::optional<QPoint> BoardGrid::CellAt(QPoint onBoard) const {
  if (onBoard.x() < 0 || onBoard.y() < 0 || cell.isEmpty())
    return std::nullopt;
  const int shown = onBoard.x() / cell.width();
  const int row = onBoard.y() / cell.height();
  if (shown >= columns || row >= rows)
    return std::nullopt;
  return QPoint(ShownColumn(shown), row);
}

void DrawBoard(QPainter& painter, QPoint topLeft, const MaterialRecord& material,
               const StripSet& strips, bool leftHanded) {
  const ImageStrip* board = strips.boardStrip.get();
  if (board == nullptr)
    return;
  const BoardGrid grid = BoardGrid::Of(material, strips, {1, leftHanded});
  const int frets = UsedFrets(material);
  const int strings = UsedStrings(material);
  for (int n = 0; n < frets; ++n)
    board->Draw(painter, board_cell::kFirstFretNumber + n, topLeft + grid.CellOrigin(n + 2, 0));
  for (int p = 0; p <= frets; ++p) {
    for (int i = 0; i < strings; ++i)
      board->Draw(painter, BoardCellFor(p), topLeft + grid.CellOrigin(p + 1, i + 1));
  }
  for (int i = 0; i < strings; ++i) {
    const int tuning = material.tuning[static_cast<std::size_t>(i)];
    // A tuning outside the twelve pitch classes has no label rather than some other cell.
    if (tuning >= 0 && tuning < 12)
      board->Draw(painter, board_cell::kFirstTuning + tuning, topLeft + grid.CellOrigin(0, i + 1));
  }
}

namespace {

// The mark strip of the scene's point mode in `strips`, or null when it draws no marks.
const ImageStrip* MarkStripOf(const BoardScene& scene, const StripSet& strips) {
  if (strips.boardStrip == nullptr || scene.pointMode < 0 || scene.pointMode >= kMarkStripCount)
    return nullptr;
  return strips.markStrips[static_cast<std::size_t>(scene.pointMode)].get();
}

// Calls draw(cell, column, row) for every mark of the scene: the mark strip's cell and the grid
// cell it covers.
template <class DrawCell>
void ForEachMark(const BoardScene& scene, const ImageStrip& strip, DrawCell draw) {
  // The last fret position of the board carries no mark: the grid covers positions below it.
  const int frets = std::min(UsedFrets(scene.material), kMaxFrets);
  const int strings = UsedStrings(scene.material);
  for (int i = 0; i < strings; ++i) {
    const int open = scene.material.tuning[static_cast<std::size_t>(i)];
    for (int j = 0; j < frets; ++j) {
      const int m = scene.fretMarks[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      const int cell = MarkCellFor(scene, strip, m, PitchClass(open + j));
      if (cell >= 0)
        draw(cell, j + 1, i + 1);
    }
  }
}

// The marks of the scene drawn from `strips`, the scene's own or their doubled set, in the
// strips' own cell size.
void DrawMarksFrom(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                   const StripSet& strips) {
  const ImageStrip* strip = MarkStripOf(scene, strips);
  if (strip == nullptr)
    return;
  const BoardGrid grid = BoardGrid::Of(scene.material, strips, {1, scene.look.leftHanded});
  ForEachMark(scene, *strip, [&](int cell, int column, int row) {
    if (scene.shape != nullptr)
      painter.setOpacity(MarkOpacity(scene, column, row));
    strip->Draw(painter, cell, topLeft + grid.CellOrigin(column, row));
  });
  painter.setOpacity(1);
}

}  // namespace

void DrawMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene) {
  DrawMarksFrom(painter, topLeft, scene, scene.strips);
}

namespace {

// The board without its marks changes only with the instrument, the board strip and the look,
// so it is drawn once and copied at every paint; the picture is the same as drawing it cell by
// cell. A zoomed board is kept enlarged to the device's pixels, so that its paint is a plain copy
// too. A few pictures are kept, for windows at different zooms.
struct BoardPictureKey {
  std::uint64_t strip = 0;
  int strings = -1;
  int frets = -1;
  std::array<std::int32_t, kMaxStrings> tuning{};
  bool leftHanded = false;
  QSize size;  // in device pixels
  bool operator==(const BoardPictureKey&) const = default;
};

// A zoomed board on a dense screen is tens of megabytes: beyond the one in use (the first),
// kept pictures stay only while all of them together are within kKeptPictureBytes.
template <class Entries>
void KeepWithinBudget(Entries& entries) {
  qsizetype kept = entries.front().image.sizeInBytes();
  for (auto entry = entries.begin() + 1; entry != entries.end(); ++entry) {
    kept += entry->image.sizeInBytes();
    if (kept > kKeptPictureBytes)
      *entry = {};
  }
}

struct DrawnBoard {
  BoardPictureKey key;
  QImage image;
};

std::array<DrawnBoard, 4>& DrawnBoards() {
  static std::array<DrawnBoard, 4> drawn;  // the most recently used first
  return drawn;
}

BoardPictureKey KeyOfBoard(const MaterialRecord& material, const StripSet& strips, bool leftHanded,
                           QSize deviceSize) {
  return {strips.boardStrip ? strips.boardStrip->generation() : 0,
          material.stringCount,
          material.fretCount,
          material.tuning,
          leftHanded,
          deviceSize.isEmpty() ? BoardSize(material, strips) : deviceSize};
}

std::array<DrawnBoard, 4>::iterator FindBoardPicture(const BoardPictureKey& key) {
  std::array<DrawnBoard, 4>& drawn = DrawnBoards();
  return std::find_if(drawn.begin(), drawn.end(),
                      [&key](const DrawnBoard& entry) { return entry.key == key; });
}

bool HasBoardPicture(const MaterialRecord& material, const StripSet& strips, bool leftHanded) {
  return FindBoardPicture(KeyOfBoard(material, strips, leftHanded, {})) != DrawnBoards().end();
}

const QImage& BoardPicture(const MaterialRecord& material, const StripSet& strips, bool leftHanded,
                           QSize deviceSize = {}) {
  std::array<DrawnBoard, 4>& drawn = DrawnBoards();
  const QSize own = BoardSize(material, strips);
  const BoardPictureKey key = KeyOfBoard(material, strips, leftHanded, deviceSize);
  auto found = FindBoardPicture(key);
  if (found == drawn.end()) {
    found = drawn.end() - 1;
    QImage image(own, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      DrawBoard(painter, QPoint(0, 0), material, strips, leftHanded);
    }
    if (key.size != own)
      image = image.scaled(key.size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    *found = {key, std::move(image)};
  }
  std::rotate(drawn.begin(), found, found + 1);
  KeepWithinBudget(drawn);
  return drawn.front().image;
}

// A mark strip enlarged `factor` times by nearest pixel, made once for each strip and factor, so
// that zoomed marks are plain copies of device pixels.
const QImage& EnlargedMarks(const ImageStrip& strip, int factor) {
  struct Enlarged {
    std::uint64_t strip = 0;
    int factor = 0;
    QImage image;
  };
  static std::array<Enlarged, 4> made;  // the most recently used first
  auto found = std::find_if(made.begin(), made.end(), [&](const Enlarged& entry) {
    return entry.strip == strip.generation() && entry.factor == factor;
  });
  if (found == made.end()) {
    found = made.end() - 1;
    const QSize cell(strip.cellWidth, strip.cellHeight);
    QImage image(QSize(cell.width() * strip.GetImageCount(), cell.height()) * factor,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.scale(factor, factor);
      for (int k = 0; k < strip.GetImageCount(); ++k)
        strip.Draw(painter, k, QPoint(k * cell.width(), 0));
    }
    *found = {strip.generation(), factor, std::move(image)};
  }
  std::rotate(made.begin(), found, found + 1);
  return made.front().image;
}

// The zoomed marks over a board at `topLeft`: copies of enlarged cells where the strips are
// enlarged by a whole factor on the device, else drawn through the painter's nearest-pixel
// scaling.
void DrawZoomedMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                     const StripSet& strips, int zoom, int scale, double devicePixelRatio) {
  const ImageStrip* strip = MarkStripOf(scene, strips);
  if (strip == nullptr)
    return;
  const double deviceFactor = zoom * devicePixelRatio / scale;
  const int factor = qRound(deviceFactor);
  painter.translate(topLeft);
  if (factor != deviceFactor || devicePixelRatio != qRound(devicePixelRatio)) {
    painter.scale(static_cast<double>(zoom) / scale, static_cast<double>(zoom) / scale);
    DrawMarksFrom(painter, QPoint(0, 0), scene, strips);
    return;
  }
  // One unit of the painter is one device pixel.
  painter.scale(1 / devicePixelRatio, 1 / devicePixelRatio);
  const QImage& enlarged = EnlargedMarks(*strip, factor);
  const QSize cell = QSize(strip->cellWidth, strip->cellHeight) * factor;
  const BoardGrid grid = BoardGrid::Of(scene.material, strips, {1, scene.look.leftHanded});
  ForEachMark(scene, *strip, [&](int index, int column, int row) {
    if (scene.shape != nullptr)
      painter.setOpacity(MarkOpacity(scene, column, row));
    painter.drawImage(grid.CellOrigin(column, row) * factor, enlarged,
                      QRect(QPoint(index * cell.width(), 0), cell));
  });
  painter.setOpacity(1);
}

// Draws a layer of the shown shape over a zoomed board at `topLeft`, in the pixels of `strips`
// enlarged to the zoom.
template <class DrawLayer>
void DrawZoomedShape(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                     const StripSet& strips, double factor, DrawLayer draw) {
  if (scene.shape == nullptr)
    return;
  painter.save();
  painter.translate(topLeft);
  painter.scale(factor, factor);
  draw(painter, QPoint(0, 0), scene, strips);
  painter.restore();
}

// The zoomed board with its top-left corner at `topLeft`: the board enlarged to the device
// once, then the marks over it.
void DrawZoomedLayers(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                      double devicePixelRatio) {
  const int zoom = std::clamp(scene.look.zoom, 1, kMaxBoardZoom);
  const int scale = scene.strips.ScaleFor(zoom * devicePixelRatio);
  const StripSet& strips = scene.strips.StripsAt(scale);
  const QSize boardSize = BoardSize(scene.material, scene.strips) * zoom;
  const QSize deviceSize(qRound(boardSize.width() * devicePixelRatio),
                         qRound(boardSize.height() * devicePixelRatio));
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(topLeft, boardSize),
                    BoardPicture(scene.material, strips, scene.look.leftHanded, deviceSize));
  const double shapeFactor = static_cast<double>(zoom) / scale;
  DrawZoomedShape(painter, topLeft, scene, strips, shapeFactor, DrawShapeUnderMarks);
  DrawZoomedMarks(painter, topLeft, scene, strips, zoom, scale, devicePixelRatio);
  painter.restore();
  DrawZoomedShape(painter, topLeft, scene, strips, shapeFactor, DrawShapeOverMarks);
}

// How the bare board goes under the marks: copied from the picture kept for later paints, or drawn
// straight, on white, for a picture drawn once; or copied only when such a picture is kept
// already, as at a scene's first paint, which may well be its only one.
enum class BareBoard { kKept, kDrawn, kKeptIfThere };

// The board at its own size with its top-left corner at `topLeft`: the board's picture, then the
// shape and the marks over it.
void DrawPlainLayers(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                     double devicePixelRatio, BareBoard bare = BareBoard::kKept) {
  const int scale = scene.strips.ScaleFor(devicePixelRatio);
  const StripSet& strips = scene.strips.StripsAt(scale);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The doubled strips are drawn in device pixels: one unit of the painter becomes half a pixel.
  if (scale != 1)
    painter.scale(1.0 / scale, 1.0 / scale);
  const bool kept =
      bare == BareBoard::kKept || (bare == BareBoard::kKeptIfThere &&
                                   HasBoardPicture(scene.material, strips, scene.look.leftHanded));
  if (kept) {
    painter.drawImage(topLeft * scale, BoardPicture(scene.material, strips, scene.look.leftHanded));
  } else {
    painter.fillRect(QRect(topLeft * scale, BoardSize(scene.material, strips)), Qt::white);
    DrawBoard(painter, topLeft * scale, scene.material, strips, scene.look.leftHanded);
  }
  DrawShapeUnderMarks(painter, topLeft * scale, scene, strips);
  DrawMarksFrom(painter, topLeft * scale, scene, strips);
  DrawShapeOverMarks(painter, topLeft * scale, scene, strips);
  painter.restore();
}

void DrawBoardLayers(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                     double devicePixelRatio) {
  if (scene.look.zoom > 1)
    DrawZoomedLayers(painter, topLeft, scene, devicePixelRatio);
  else
    DrawPlainLayers(painter, topLeft, scene, devicePixelRatio);
}

// Everything the board's picture with its marks depends on.
struct ComposedKey {
  std::array<std::uint64_t, 1 + kMarkStripCount> strips{};
  std::uint64_t doubledStrips = 0;  // the doubled set's board strip, when it is read
  int strings = -1;
  int frets = -1;
  std::array<std::int32_t, kMaxStrings> tuning{};
  FretMarks marks{};
  std::int32_t pointMode = 0;
  std::int32_t root = 0;
  int zoom = 0;
  bool leftHanded = false;
  std::optional<shapes::ChordShape> shape;
  double devicePixelRatio = 0;
  bool operator==(const ComposedKey&) const = default;
};

std::uint64_t GenerationOf(const std::unique_ptr<ImageStrip>& strip) {
  return strip ? strip->generation() : 0;
}

ComposedKey KeyOf(const BoardScene& scene, double devicePixelRatio) {
  ComposedKey key;
  key.strips[0] = GenerationOf(scene.strips.boardStrip);
  for (int k = 0; k < kMarkStripCount; ++k)
    key.strips[1 + static_cast<std::size_t>(k)] =
        GenerationOf(scene.strips.markStrips[static_cast<std::size_t>(k)]);
  const int zoom = std::clamp(scene.look.zoom, 1, kMaxBoardZoom);
  if (scene.strips.ScaleFor(zoom * devicePixelRatio) == 2)
    key.doubledStrips = GenerationOf(scene.strips.StripsAt(2).boardStrip);
  key.strings = scene.material.stringCount;
  key.frets = scene.material.fretCount;
  key.tuning = scene.material.tuning;
  key.marks = scene.fretMarks;
  key.pointMode = scene.pointMode;
  key.root = scene.root;
  key.zoom = zoom;
  key.leftHanded = scene.look.leftHanded;
  if (scene.shape != nullptr)
    key.shape = *scene.shape;
  key.devicePixelRatio = devicePixelRatio;
  return key;
}

// The board with the scene's marks and shape over it, composed at the second paint of a scene
// (chord, root, point mode, instrument, zoom, hand, shape, strips) and copied at every paint after
// it, so that a repaint is one copy and the margins. The first paint draws the layers itself: a
// scene shown once (the first window at start-up, a picture of tavlo-chart) then needs no second
// board-sized picture, and draws the same pixels. Only where the device has a whole number of
// pixels per pixel: a copy then lands on exactly the pixels the layers would. A few are kept, for
// windows showing different chords. Null at a scene's first paint.
const QImage* ComposedBoard(const BoardScene& scene, QSize boardSize, double devicePixelRatio) {
  struct Composed {
    ComposedKey key;
    QImage image;
  };
  static std::array<Composed, 4> composed;        // the most recently used first
  static std::array<ComposedKey, 4> paintedOnce;  // the most recent first
  const ComposedKey key = KeyOf(scene, devicePixelRatio);
  auto found = std::find_if(composed.begin(), composed.end(),
                            [&key](const Composed& entry) { return entry.key == key; });
  if (found == composed.end()) {
    auto once = std::find(paintedOnce.begin(), paintedOnce.end(), key);
    if (once == paintedOnce.end()) {
      std::rotate(paintedOnce.begin(), paintedOnce.end() - 1, paintedOnce.end());
      paintedOnce.front() = key;
      return nullptr;
    }
    *once = {};
    found = composed.end() - 1;
    const auto ratio = static_cast<int>(devicePixelRatio);
    QImage image(boardSize * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      DrawBoardLayers(painter, QPoint(0, 0), scene, devicePixelRatio);
    }
    *found = {key, std::move(image)};
  }
  std::rotate(composed.begin(), found, found + 1);
  KeepWithinBudget(composed);
  return &composed.front().image;
}

}  // namespace

void PaintClientArea(QPainter& painter, QPoint at, const BoardScene& scene, QSize window,
                     QSize client, QPoint scroll, double devicePixelRatio) {
  // The board is placed in the program's own pixels, whatever strips draw it, so it lands on
  // the same spot at every ratio, odd sizes included.
  const int zoom = std::clamp(scene.look.zoom, 1, kMaxBoardZoom);
  const QSize boardSize = BoardSize(scene.material, scene.strips) * zoom;
  const QPoint topLeft = at + BoardOrigin(window, boardSize) - scroll;
  // The board picture is opaque and white where a cell is missing, so only the margins around
  // it need white.
  const QRegion margins = QRegion(QRect(at, client)).subtracted(QRect(topLeft, boardSize));
  for (const QRect& margin : margins)
    painter.fillRect(margin, Qt::white);
  if (boardSize.isEmpty())
    return;
  const bool whole = devicePixelRatio == qRound(devicePixelRatio) && devicePixelRatio >= 1;
  if (const QImage* composed = whole ? ComposedBoard(scene, boardSize, devicePixelRatio) : nullptr)
    painter.drawImage(topLeft, *composed);
  else if (whole && zoom == 1)
    DrawPlainLayers(painter, topLeft, scene, devicePixelRatio, BareBoard::kKeptIfThere);
  else
    DrawBoardLayers(painter, topLeft, scene, devicePixelRatio);
}

qsizetype KeptBoardPictureBytes() {
  qsizetype bytes = 0;
  for (const DrawnBoard& entry : DrawnBoards())
    bytes += entry.image.sizeInBytes();
  return bytes;
}

QImage RenderBoardPicture(const BoardScene& scene, QSize window, QSize client, QPoint scroll,
                          double devicePixelRatio) {
  const int scale = scene.strips.ScaleFor(devicePixelRatio);
  QImage picture(client * scale, QImage::Format_RGB32);
  if (picture.isNull())
    return picture;
  picture.setDevicePixelRatio(scale);
  QPainter painter(&picture);
  PaintClientArea(painter, QPoint(0, 0), scene, window, client, scroll, scale);
  return picture;
}

QImage RenderSingleBoardPicture(const BoardScene& scene) {
  const QSize board = BoardSize(scene.material, scene.strips) * scene.look.zoom;
  if (scene.look.zoom != 1 || board.isEmpty())
    return RenderBoardPicture(scene, board, board, QPoint(0, 0));
  QImage picture(board, QImage::Format_RGB32);
  if (picture.isNull())
    return picture;
  QPainter painter(&picture);
  DrawPlainLayers(painter, QPoint(0, 0), scene, 1, BareBoard::kDrawn);
  return picture;
}
