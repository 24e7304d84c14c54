#pragma once
// The fretboard view of a chord window: the board of the current instrument with the marks of
// its document's chord over it, painted into the window's own off-screen surface and shown in one
// step. When the window is smaller than the board, the view scrolls.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "board/board_render.h"
#include "board/image_strips.h"
#include "framework/view.h"
#include "model/chord_marks.h"

class TvlAppData;

class CTvlView : public CScrollView {
 public:
  // On the application's data and strips, which outlive every view.
  CTvlView(const TvlAppData& app, const TvlStrips& strips);
  ~CTvlView() override;

  std::int32_t boardLeft = 0;
  std::int32_t boardTop = 0;
  const TvlAppData* const app;
  const TvlStrips* const strips;

  // The chord of the view's document, or null when it is not a chord document.
  const ChordMarks* GetChordMarks() const;
  // The board position under a point of the client area, as the board is shown now; none off the
  // strings and over the tuning labels and fret numbers.
  std::optional<BoardPosition> PositionAt(QPoint client) const;
  // The board grid's cell (column, row) under a point of the client area, as the board is shown
  // now, tuning labels and fret numbers included; none off the board.
  std::optional<QPoint> GridCellAt(QPoint client) const;
  // The chord shape drawn over the marks, on screen and in print; none by default.
  virtual const shapes::ChordShape* ShownShape() const { return nullptr; }

  // The zoom as chosen: 1 to kMaxBoardZoom, or TvlAppData::kZoomToFit to follow the window's
  // size. New views start with the application's. The board is redrawn, placed and its scroll
  // range set for the new size at once.
  void SetZoom(int zoom);
  int ZoomSetting() const { return zoomSetting_; }
  // The zoom the board is drawn at now: with "fit" the largest at which the whole board fits the
  // client area without scroll bars, at least 1.
  int Zoom() const { return zoom_; }
  BoardLook Look() const;
  // The board's top-left corner in the client area at the current scroll position.
  QPoint BoardTopLeftInClient() const;

  // The view paints every pixel of its client area, so nothing is drawn underneath first.
  void CreateWidget(QWidget* parent) override;
  void OnInitialUpdate() override;
  // A new chord or point mode changes only the board: the margins stay as they are.
  void OnUpdate(CView* sender, long hint, void* hintObject) override;
  void OnDraw(CDC* dc) override;

 protected:
  void OnSize(int type, int cx, int cy) override;
  // The chord window's right-click menu, for this window: it becomes the active one first.
  void OnContextMenu(QPoint screenPos) override;

 private:
  QSize CurrentBoardSize() const;
  // Recomputes boardLeft and boardTop from the window's outer size.
  void PlaceBoard();
  // The zoom that "fit" gives for the window's size now.
  int FittingZoom() const;
  int zoomSetting_ = 1;
  int zoom_ = 1;
  // Where the board was last painted on screen, in the scrollable area's coordinates.
  QRect paintedBoard_;
};
