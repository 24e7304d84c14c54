#pragma once
// tavlo-chart's sheet command: several chords on pages, as PDF, SVG or PNG.
//
//   tavlo-chart [--dir DIR] [--material NAME] [--mode N] sheet [--format pdf|svg|png]
//               [--page a4|letter] [--landscape] [--per-page N] -o FILE CHORD...
//
// CHORD is ROOT:TYPE (G:M, F#:m7-5), with @N for the chord's shape N as a chord diagram, shapes
// counted from 1 in the order the shapes command lists them (G:M@1 is the best-ranked shape).
#include <QStringList>

namespace chart {

// Where the sheet command starts in the arguments, after the options every command takes; -1
// when the arguments name another command.
qsizetype SheetCommandAt(const QStringList& args);

// Runs the sheet command; `sheetAt` is SheetCommandAt's answer. Bad arguments are reported as
// UsageError before anything is written.
int RunSheet(const QStringList& args, qsizetype sheetAt);

}  // namespace chart
