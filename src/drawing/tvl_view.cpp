#include "drawing/tvl_view.h"

#include <QWidget>
#include <algorithm>

#include "base/resources.h"
#include "framework/document.h"
#include "framework/frame.h"
#include "model/app_data.h"
#include "resources/resource_ids.h"

namespace {

// A first scroll range, until the first size change sets the board's.
constexpr QSize kInitialScrollSize(100, 100);

}  // namespace

CTvlView::CTvlView(const TvlAppData& app, const TvlStrips& strips)
    : app(&app),
      strips(&strips),
      zoomSetting_(std::clamp(app.zoom, int{TvlAppData::kZoomToFit}, kMaxBoardZoom)),
      zoom_(std::max(zoomSetting_, 1)) {}

CTvlView::~CTvlView() = default;

const ChordMarks* CTvlView::GetChordMarks() const {
  return dynamic_cast<const ChordMarks*>(GetDocument());
}

std::optional<QPoint> CTvlView::GridCellAt(QPoint client) const {
  if (strips->boardStrip == nullptr)
    return std::nullopt;
  // Where the next paint puts the board, which is where the last one did, zoomed and mirrored
  // as it is shown.
  const QPoint origin = BoardOrigin(GetWindowRect().size(), CurrentBoardSize());
  const BoardGrid grid = BoardGrid::Of(app->material, *strips, Look());
  return grid.CellAt(client + GetScrollPosition() - origin);
}

std::optional<BoardPosition> CTvlView::PositionAt(QPoint client) const {
  const std::optional<QPoint> cell = GridCellAt(client);
  if (!cell || cell->x() < 1 || cell->y() < 1)
    return std::nullopt;
  return BoardPosition{.string = cell->y(), .fret = cell->x() - 1};
}

QSize CTvlView::CurrentBoardSize() const {
  return BoardSize(app->material, *strips) * zoom_;
}

BoardLook CTvlView::Look() const {
  return BoardLook{zoom_, app->leftHanded};
}

QPoint CTvlView::BoardTopLeftInClient() const {
  return QPoint(boardLeft, boardTop) - GetScrollPosition();
}

int CTvlView::FittingZoom() const {
  const QSize board = BoardSize(app->material, *strips);
  if (board.isEmpty() || GetSafeWidget() == nullptr)
    return 1;
  // The client area as it is without scroll bars, so that a fitting board never brings them.
  const int frame = scrollArea()->frameWidth() * 2;
  const QSize room = GetWindowRect().size() - QSize(frame, frame);
  const int zoom = std::min(room.width() / board.width(), room.height() / board.height());
  return std::clamp(zoom, 1, kMaxBoardZoom);
}

void CTvlView::SetZoom(int zoom) {
  zoomSetting_ = std::clamp(zoom, int{TvlAppData::kZoomToFit}, kMaxBoardZoom);
  zoom_ = zoomSetting_ == TvlAppData::kZoomToFit ? FittingZoom() : zoomSetting_;
  // A window not yet shown has no size of its own yet: its first size change places the board.
  if (GetSafeWidget() == nullptr || !GetSafeWidget()->isVisible())
    return;
  PlaceBoard();
  SetScrollSizes(MM_TEXT, CurrentBoardSize());
  paintedBoard_ = QRect();
  scrollArea()->viewport()->update();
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
  if (zoomSetting_ == TvlAppData::kZoomToFit)
    zoom_ = FittingZoom();
  PlaceBoard();
  SetScrollSizes(MM_TEXT, CurrentBoardSize());
}

void CTvlView::OnUpdate(CView*, long, void*) {
  // Another instrument may fit at another zoom.
  if (zoomSetting_ == TvlAppData::kZoomToFit && FittingZoom() != zoom_) {
    SetZoom(TvlAppData::kZoomToFit);
    return;
  }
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
  const BoardScene scene{
      app->material,       *strips, doc ? doc->fretMarks : kNoMarks, doc ? doc->pointMode : -1,
      doc ? doc->root : 0, Look(),  doc ? ShownShape() : nullptr};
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
