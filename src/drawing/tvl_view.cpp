#include "drawing/tvl_view.h"

#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>

#include "framework/document.h"
#include "framework/frame.h"
#include "framework/resources.h"
#include "model/app_data.h"
#include "resources/resource_ids.h"

namespace {

// A first scroll range, until the first size change sets the board's.
constexpr QSize kInitialScrollSize(100, 100);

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

void DrawBoard(QPainter& painter, QPoint topLeft, const MaterialRecord& material,
               const StripSet& strips) {
  const ImageStrip* board = strips.boardStrip.get();
  if (board == nullptr)
    return;
  const int w = board->cellWidth;
  const int h = board->cellHeight;
  const int frets = UsedFrets(material);
  const int strings = UsedStrings(material);
  for (int n = 0; n < frets; ++n)
    board->Draw(painter, board_cell::kFirstFretNumber + n, topLeft + QPoint((n + 2) * w, 0));
  for (int p = 0; p <= frets; ++p) {
    for (int i = 0; i < strings; ++i)
      board->Draw(painter, BoardCellFor(p), topLeft + QPoint((p + 1) * w, (i + 1) * h));
  }
  for (int i = 0; i < strings; ++i) {
    const int tuning = material.tuning[static_cast<std::size_t>(i)];
    // A tuning outside the twelve pitch classes has no label rather than some other cell.
    if (tuning >= 0 && tuning < 12)
      board->Draw(painter, board_cell::kFirstTuning + tuning, topLeft + QPoint(0, (i + 1) * h));
  }
}

namespace {

// The marks of the scene drawn from `strips`, the scene's own or their doubled set.
void DrawMarksFrom(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                   const StripSet& strips) {
  const ImageStrip* board = strips.boardStrip.get();
  if (board == nullptr || scene.pointMode < 0 || scene.pointMode >= kMarkStripCount)
    return;
  const ImageStrip* strip = strips.markStrips[static_cast<std::size_t>(scene.pointMode)].get();
  if (strip == nullptr)
    return;
  // The last fret position of the board carries no mark: the grid covers positions below it.
  const int frets = std::min(UsedFrets(scene.material), kMaxFrets);
  const int strings = UsedStrings(scene.material);
  for (int i = 0; i < strings; ++i) {
    const int open = scene.material.tuning[static_cast<std::size_t>(i)];
    for (int j = 0; j < frets; ++j) {
      const int m = scene.fretMarks[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      const int cell = MarkCellFor(scene, *strip, m, PitchClass(open + j));
      if (cell >= 0)
        strip->Draw(painter, cell,
                    topLeft + QPoint((j + 1) * board->cellWidth, (i + 1) * board->cellHeight));
    }
  }
}

}  // namespace

void DrawMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene) {
  DrawMarksFrom(painter, topLeft, scene, scene.strips);
}

namespace {

// The board without its marks changes only with the instrument and the board strip, so it is
// drawn once and copied at every paint; the picture is the same as drawing it cell by cell.
const QImage& BoardPicture(const MaterialRecord& material, const StripSet& strips) {
  struct Drawn {
    std::uint64_t strip = 0;
    int strings = -1;
    int frets = -1;
    std::array<std::int32_t, kMaxStrings> tuning{};
    QImage image;
  };
  static Drawn drawn;
  const std::uint64_t strip = strips.boardStrip ? strips.boardStrip->generation() : 0;
  if (drawn.strip != strip || drawn.strings != material.stringCount ||
      drawn.frets != material.fretCount || drawn.tuning != material.tuning) {
    drawn = {strip, material.stringCount, material.fretCount, material.tuning,
             QImage(BoardSize(material, strips), QImage::Format_RGB32)};
    drawn.image.fill(Qt::white);
    QPainter painter(&drawn.image);
    DrawBoard(painter, QPoint(0, 0), material, strips);
  }
  return drawn.image;
}

}  // namespace

void PaintClientArea(QPainter& painter, QPoint at, const BoardScene& scene, QSize window,
                     QSize client, QPoint scroll, double devicePixelRatio) {
  const int scale = scene.strips.ScaleFor(devicePixelRatio);
  const StripSet& strips = scene.strips.StripsAt(scale);
  // The board is placed in the program's own pixels, whatever strips draw it, so it lands on
  // the same spot at every ratio, odd sizes included.
  const QSize boardSize = BoardSize(scene.material, scene.strips);
  const QPoint topLeft = at + BoardOrigin(window, boardSize) - scroll;
  // The board picture is opaque and white where a cell is missing, so only the margins around
  // it need white.
  const QRegion margins = QRegion(QRect(at, client)).subtracted(QRect(topLeft, boardSize));
  for (const QRect& margin : margins)
    painter.fillRect(margin, Qt::white);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The doubled strips are drawn in device pixels: one unit of the painter becomes half a pixel.
  if (scale != 1)
    painter.scale(1.0 / scale, 1.0 / scale);
  painter.drawImage(topLeft * scale, BoardPicture(scene.material, strips));
  DrawMarksFrom(painter, topLeft * scale, scene, strips);
  painter.restore();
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

CTvlView::CTvlView(const TvlAppData& app, const TvlStrips& strips) : app(&app), strips(&strips) {}

CTvlView::~CTvlView() = default;

const ChordMarks* CTvlView::GetChordMarks() const {
  return dynamic_cast<const ChordMarks*>(GetDocument());
}

std::optional<BoardPosition> CTvlView::PositionAt(QPoint client) const {
  const ImageStrip* board = strips->boardStrip.get();
  if (board == nullptr)
    return std::nullopt;
  // Where the next paint puts the board, which is where the last one did.
  const QPoint origin = BoardOrigin(GetWindowRect().size(), CurrentBoardSize());
  const QPoint onBoard = client + GetScrollPosition() - origin;
  if (onBoard.x() < 0 || onBoard.y() < 0)
    return std::nullopt;
  const int column = onBoard.x() / board->cellWidth;
  const int row = onBoard.y() / board->cellHeight;
  if (column < 1 || column > UsedFrets(app->material) + 1 || row < 1 ||
      row > UsedStrings(app->material))
    return std::nullopt;
  return BoardPosition{.string = row, .fret = column - 1};
}

QSize CTvlView::CurrentBoardSize() const {
  return BoardSize(app->material, *strips);
}

void CTvlView::PlaceBoard() {
  // The outer rectangle, borders and scroll bars included, not the client area: the board sits
  // where it would if the client area were that large.
  const QPoint origin = BoardOrigin(GetWindowRect().size(), CurrentBoardSize());
  boardLeft = origin.x();
  boardTop = origin.y();
}

void CTvlView::CreateWidget(QWidget* parent) {
  CScrollView::CreateWidget(parent);
  scrollArea()->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTvlView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, kInitialScrollSize);
}

void CTvlView::OnSize(int type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  PlaceBoard();
  SetScrollSizes(MM_TEXT, CurrentBoardSize());
}

void CTvlView::OnUpdate(CView*, long, void*) {
  const QRect board(BoardOrigin(GetWindowRect().size(), CurrentBoardSize()), CurrentBoardSize());
  // The client area itself, not the scroll view's frame around it: the client area paints every
  // pixel of its own, so repainting the frame would leave it as it is.
  QWidget* client = scrollArea()->viewport();
  // A board of another size or place (a new instrument) leaves white to paint where it was.
  if (paintedBoard_.isEmpty() || board != paintedBoard_)
    client->update();
  else
    client->update(board.translated(-GetScrollPosition()));
}

void CTvlView::OnDraw(CDC* dc) {
  PlaceBoard();
  const bool printing = dc->IsPrinting();
  const QPoint scroll = printing ? QPoint() : GetScrollPosition();
  static const FretMarks kNoMarks{};
  const ChordMarks* doc = GetChordMarks();
  // Without a chord document there is a board but nothing to mark.
  const BoardScene scene{app->material, *strips, doc ? doc->fretMarks : kNoMarks,
                         doc ? doc->pointMode : -1, doc ? doc->root : 0};
  const QSize window = GetWindowRect().size();
  const QSize client = GetClientRect().size();
  if (printing) {
    // The page gets the client area's picture in one piece.
    dc->painter().drawImage(QPoint(0, 0), RenderBoardPicture(scene, window, client, scroll));
    return;
  }
  // On screen the origin has been moved by the scroll position, so the client area's top-left
  // corner is at the scroll position in logical coordinates. The window's surface is itself
  // off-screen until the paint ends, so the board is never seen half drawn.
  QPainter& painter = dc->painter();
  PaintClientArea(painter, scroll, scene, window, client, scroll,
                  painter.device()->devicePixelRatio());
  paintedBoard_ = QRect(QPoint(boardLeft, boardTop), CurrentBoardSize());
}

void CTvlView::OnContextMenu(QPoint screenPos) {
  CMDIChildWnd* frame = GetParentFrame();
  const MenuTemplate* menu = FindMenu(ids::kChordWindowPopup);
  if (frame == nullptr || frame->GetMDIFrame() == nullptr || menu == nullptr || menu->bar.empty())
    return;
  CMDIFrameWnd* main = frame->GetMDIFrame();
  main->MDIActivate(frame);
  main->TrackPopupMenu(menu->bar.front(), screenPos);
}
