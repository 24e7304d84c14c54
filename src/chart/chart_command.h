#pragma once
// tavlo-chart's chart command: one chord's fretboard as a PNG file, pixel for pixel as a chord
// window whose window is exactly the board's size paints it; and --list, what the settings offer.
//
//   tavlo-chart [--dir DIR] [--material NAME] [--mode N] [--scale N] [--left-handed]
//               [--shape N] [--box] ROOT CHORD [--title] -o FILE.png
//   tavlo-chart [--dir DIR] --list
//
// --title puts the chord's name and the instrument above the board, whose pixels stay as they
// are. --shape N shows the chord's N-th shape on the board as a chord window does (1 = the
// best); --box draws that shape (the best without --shape) as a vertical chord diagram instead,
// at twice the artwork's pixels. --list prints the chord types, the presets and the current
// settings, one TSV line each.
#include <QStringList>

namespace chart {

// Runs the chart command, or the listing with --list. Bad arguments give one line on stderr and
// exit status 2, and nothing is written.
int RunChart(const QStringList& args);

}  // namespace chart
