#pragma once
// A chord shape as players draw it on paper: a vertical chord diagram with the string players
// call the lowest on the left, five frets (more when the shape spans more), the nut or the
// position of the first fret, a dot with its finger number on every fretted string, the barre,
// and a cross over every muted string and a ring over every open one.
//
// Sizes are in pixels of the fretboard's artwork, so a diagram stands beside a board at the same
// scale; lines lie on whole pixels and stay sharp at any whole-number scale.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include "model/shapes/chord_shape.h"

// The first fret row of the diagram: 1 (the nut is drawn) when every fretted note lies within the
// first frets, otherwise the shape's lowest fretted fret.
int ChordBoxFirstFret(const shapes::ChordShape& shape);
// Fret rows the diagram shows: five, or the shape's span when it is wider.
int ChordBoxRows(const shapes::ChordShape& shape);

QSize ChordBoxSize(const shapes::ChordShape& shape);

// The diagram with its top-left corner at `topLeft`, over whatever is there.
void DrawChordBox(QPainter& painter, QPoint topLeft, const shapes::ChordShape& shape);

// The diagram on white at `scale` pixels per artwork pixel (1 or more).
QImage RenderChordBox(const shapes::ChordShape& shape, int scale = 1);
