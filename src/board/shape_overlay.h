#pragma once
// A chord shape over a board's marks: the shape's own marks stay as they are and every other mark
// steps back; a muted string gets a red cross and an open string a red ring in its tuning
// label's cell, on the side next to the nut; a barre is a dark bar across its strings under the
// marks. Frets picked on no chord tone show the note that sounds there.
//
// Every function works in pixels of `strips` (the plain strips or their doubled set) with the
// board's top-left corner at `topLeft`, so that the zoomed and the plain paint draw the same
// shape scaled.
#include <QPainter>
#include <QPoint>

#include "board/image_strips.h"
#include "model/shapes/chord_shape.h"

struct BoardScene;

// How much of a mark that is not the shape's shows over the board.
inline constexpr double kDimmedMarkOpacity = 0.3;

// The opacity of the mark in grid cell (column, row): 1 unless the scene shows a shape that does
// not hold that position.
double MarkOpacity(const BoardScene& scene, int column, int row);

// The barre, if the scene's shape has one.
void DrawShapeUnderMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                         const StripSet& strips);
// Crosses, rings and the notes of picked frets that are no chord tone.
void DrawShapeOverMarks(QPainter& painter, QPoint topLeft, const BoardScene& scene,
                        const StripSet& strips);
