#pragma once
// The font of everything printed: the program's own dialog font, so that a sheet reads like the
// windows it comes from. Japanese text, half-width katakana included, renders in it.
#include <QFont>

QFont SheetFont();
