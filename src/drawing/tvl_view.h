#pragma once
// The fretboard view of a chord window: the board of the current instrument with the marks of
// its document's chord over it, painted into the window's own off-screen surface and shown in one
// step. When the window is smaller than the board, the view scrolls.
//
// The picture itself is made by pure functions, so that the chart tool produces exactly the
// pixels the view paints.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "drawing/image_strips.h"
#include "framework/view.h"
#include "model/chord_marks.h"
#include "model/material.h"

class TvlAppData;

// How a board is shown: a whole number of times its own size (1 to kMaxBoardZoom, zoom 2 and up
// drawn from the doubled strips), and mirrored for a left hand.
inline constexpr int kMaxBoardZoom = 4;
struct BoardLook {
  int zoom = 1;
  bool leftHanded = false;
};

// What one picture of the fretboard shows: the instrument, the strips it is drawn from, and the
// chord's marks with the way they are labelled.
struct BoardScene {
  const MaterialRecord& material;
  const TvlStrips& strips;
  const FretMarks& fretMarks;
  std::int32_t pointMode;
  std::int32_t root;
  BoardLook look{};
};

// The board's grid: column 0 holds the tuning labels, column p + 1 fret position p; row 0 the
// fret numbers, row i + 1 string i + 1. A left-handed neck shows the columns in reverse order,
// each cell's own picture unmirrored: the labels at the right, fret 1 left of the nut. This is
// the one mapping between grid cells and places on the board, for drawing and for pointing.
struct BoardGrid {
  int columns = 0;
  int rows = 0;
  QSize cell;  // one cell's size on the board, zoom included
  bool leftHanded = false;

  // The grid of the instrument's board drawn from `strips` at `look`.
  static BoardGrid Of(const MaterialRecord& material, const StripSet& strips, BoardLook look = {});
  // The column at which grid column `column` is shown; the same mapping takes it back.
  int ShownColumn(int column) const { return leftHanded ? columns - 1 - column : column; }
  // The top-left corner of grid cell (column, row), from the board's top-left corner.
  QPoint CellOrigin(int column, int row) const {
    return QPoint(ShownColumn(column) * cell.width(), row * cell.height());
  }
  // The grid cell (column, row) under a point given from the board's top-left corner, if any.
  std::optional<QPoint> CellAt(QPoint onBoard) const;
};

// The board's size: a column of tuning labels, fret positions 0 to fretCount, and a row of fret
// numbers above the strings, in cells of the board strip. Empty without a board strip.
QSize BoardSize(const MaterialRecord& material, const StripSet& strips);

// Where the board's top-left corner goes: centred in a window of `window`'s size, but never
// above or left of the client area's top-left corner.
QPoint BoardOrigin(QSize window, QSize board);

// The board with its top-left corner at `topLeft`: fret numbers, board cells, tuning labels,
// mirrored for a left hand when asked.
void DrawBoard(QPainter& painter, QPoint topLeft, const MaterialRecord& material,
               const StripSet& strips, bool leftHanded = false);

// The chord's marks over a board whose top-left corner is at `topLeft`. A point mode other than
// 0, 1 and 2 and a mark value outside the strip draw nothing.
void DrawMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene);

// Paints the client area with its top-left corner at `at`: white, with the board and its marks
// where the origin puts them for a window of `window`'s size, moved by the scroll position. Every
// pixel of the client area is painted once, margins filled, the board copied, the marks drawn
// over it; a paint clipped to part of it costs only that part.
//
// On a device of 1.5 device pixels per pixel and more the board comes from the doubled strips,
// drawn in device pixels at twice the board's place; between whole ratios (1.75, 3) the painter
// scales them to the device by nearest pixel, never smoothed.
//
// A zoomed board (the scene's look) is that many times as large, placed and centred as a board
// of that size. Zoom 2 and up draws from the doubled strips whenever they are there: zoom 2 on a
// 1x screen shows them pixel for pixel, zoom 4 doubles each of their pixels, zoom 3 enlarges them
// by one and a half by nearest pixel (every third pixel twice), never smoothed, which keeps the
// doubled strips' finer shapes rather than tripling the 1x pixels.
void PaintClientArea(QPainter& painter, QPoint at, const BoardScene& scene, QSize window,
                     QSize client, QPoint scroll, double devicePixelRatio = 1);

// The client area's picture, as PaintClientArea paints it for a device of that pixel ratio: from
// the doubled strips it has twice the pixels each way and the device pixel ratio 2.
QImage RenderBoardPicture(const BoardScene& scene, QSize window, QSize client, QPoint scroll,
                          double devicePixelRatio = 1);

// A place on the board: string 1 (the top row) to the string count, fret position 0 (the open
// string, at the nut) to the fret count.
struct BoardPosition {
  int string = 0;
  int fret = 0;
  friend bool operator==(const BoardPosition&, const BoardPosition&) = default;
};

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
