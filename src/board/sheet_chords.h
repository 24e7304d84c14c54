#pragma once
// What a sheet shows of a chord, taken from the program's data: the chord type's name and note
// from the chord library and the chord file, the keyboard's keys from its degrees.
#include <QString>

#include "board/sheet_layout.h"
#include "model/app_data.h"

// A sheet for the current instrument, with no chords yet.
Sheet MakeSheet(const TvlAppData& data);

// Chord type `chordIndex` on `root`, its marks computed by the caller as a chord window's.
SheetChord MakeSheetChord(const TvlAppData& data, int root, int chordIndex, int pointMode,
                          const FretMarks& fretMarks);

// The note of chord type `chordIndex` as the note field shows it, lines separated by "\n".
QString ChordNoteText(const TvlAppData& data, int chordIndex);
