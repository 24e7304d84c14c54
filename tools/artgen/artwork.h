// One function per bitmap of the program; each returns the finished picture at its final size.
#pragma once

#include <QImage>

namespace artgen {

// 40 cells of 24 x 20: fret cells, nut, tuning labels C to B, fret numbers 1 to 24. Opaque.
QImage drawBoardStrip();

// 24 marks of 20 x 20 on the mask colour, one strip per point mode.
QImage drawRomanMarks();
QImage drawArabicMarks();
QImage drawNoteMarks();

// The three-octave keyboard of the keyboard bar and the dot that marks a chord tone on it.
QImage drawKeyboard();
QImage drawKeyDot();

// The title picture of the splash screen and the About box.
QImage drawSplash();

}  // namespace artgen
