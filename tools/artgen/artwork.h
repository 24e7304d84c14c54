// One function per bitmap of the program; each returns the finished picture at its final size.
// Scale 1 is the size the program's layout is measured in; scale 2 is the same picture for
// screens of twice the pixel density, every measure doubled and the detail drawn for that size.
#pragma once

#include <QImage>

namespace artgen {

// 40 cells of 24 x 20 (times the scale): fret cells, nut, tuning labels C to B, fret numbers 1
// to 24. Opaque.
QImage drawBoardStrip(int scale);

// 24 marks of 20 x 20 (times the scale) on the mask colour, one strip per point mode.
QImage drawRomanMarks(int scale);
QImage drawArabicMarks(int scale);
QImage drawNoteMarks(int scale);

// The three-octave keyboard of the keyboard bar and the dot that marks a chord tone on it.
QImage drawKeyboard(int scale);
QImage drawKeyDot(int scale);

// The title picture of the splash screen and the About box.
QImage drawSplash(int scale);

}  // namespace artgen
