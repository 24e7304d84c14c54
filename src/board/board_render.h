#pragma once
// The picture of the fretboard: the board of an instrument with the marks of a chord over it,
// made by pure functions, so that the chart tool produces exactly the pixels the chord window's
// view paints.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "board/image_strips.h"
#include "model/chord_marks.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"

// How a board is shown: a whole number of times its own size (1 to kMaxBoardZoom, zoom 2 and up
// drawn from the doubled strips), and mirrored for a left hand.
inline constexpr int kMaxBoardZoom = 4;
struct BoardLook {
  int zoom = 1;
  bool leftHanded = false;
};

// What one picture of the fretboard shows: the instrument, the strips it is drawn from, the
// chord's marks with the way they are labelled, and a chord shape shown over them, if any (see
// shape_overlay.h; none is the plain look).
struct BoardScene {
  const MaterialRecord& material;
  const TvlStrips& strips;
  const FretMarks& fretMarks;
  std::int32_t pointMode;
  std::int32_t root;
  BoardLook look{};
  const shapes::ChordShape* shape = nullptr;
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
// pixel of the client area is painted once: the margins filled, the board with its marks and
// shape copied from a picture composed once for each change of what it shows (on a device of a
// whole number of pixels per pixel; between whole ratios they are drawn at each paint). A paint
// clipped to part of it costs only that part.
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

// The board's picture at its own size, zoomed by the scene's look, as RenderBoardPicture draws
// it for a window of exactly that size; for a tool that draws one picture. At zoom 1 the board
// is drawn straight into it rather than copied from a kept picture of the bare board, which a
// single picture would never use again.
QImage RenderSingleBoardPicture(const BoardScene& scene);

// Pictures of the board kept for later paints beyond the one in use stay within this many bytes
// together with it (the one in use is always kept, however large).
inline constexpr qsizetype kKeptPictureBytes = qsizetype{16} << 20;
// The bytes of the kept pictures of the board without its marks, the one in use included.
qsizetype KeptBoardPictureBytes();

// A place on the board: string 1 (the top row) to the string count, fret position 0 (the open
// string, at the nut) to the fret count.
struct BoardPosition {
  int string = 0;
  int fret = 0;
  friend bool operator==(const BoardPosition&, const BoardPosition&) = default;
};
