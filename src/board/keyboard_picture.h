#pragma once
// The keyboard bar's picture for any chord: the three-octave keyboard with a dot on every key that
// sounds, the dots placed exactly where the bar's template puts its dot controls. Sheets draw it
// without a bar.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <array>

#include "model/chord_marks.h"

// Where each dot's top-left corner lies on the keyboard picture, as the bar lays out its template
// in dialog units of the template's font.
const std::array<QPoint, kKeyboardKeys>& KeyboardDotOffsets();

// The keyboard bitmap's size; empty without it.
QSize KeyboardPictureSize();

// The keyboard bitmap with its top-left corner at `topLeft` and the dot bitmap over every key in
// `dots`; nothing without the keyboard bitmap.
void DrawKeyboardPicture(QPainter& painter, QPoint topLeft, const KeyboardDots& dots);

// The same on a picture of its own; a null image without the keyboard bitmap.
QImage RenderKeyboardPicture(const KeyboardDots& dots);
