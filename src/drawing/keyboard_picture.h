#pragma once
// The keyboard bar's picture for any chord: the three-octave keyboard with a dot on every key that
// sounds, the dots placed exactly where the bar's template puts its dot controls. Sheets draw it
// without a bar.
#include <QImage>
#include <QPoint>
#include <array>

#include "model/chord_marks.h"

// Where each dot's top-left corner lies on the keyboard picture, as the bar lays out its template
// in dialog units of the template's font.
const std::array<QPoint, kKeyboardKeys>& KeyboardDotOffsets();

// The keyboard bitmap with the dot bitmap over every key in `dots`; a null image without the
// keyboard bitmap.
QImage RenderKeyboardPicture(const KeyboardDots& dots);
