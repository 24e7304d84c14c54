#pragma once
// tavlo-chart's shapes and name commands: a chord's playable shapes, and the chord a shape holds.
//
//   tavlo-chart [--dir DIR] [--material NAME] [SHAPE OPTIONS] shapes ROOT CHORD
//   tavlo-chart [--dir DIR] [--material NAME] name FRETS
//
// shapes lists the chord's playable shapes on the instrument, best first, one TSV line each:
// "shape", the rank from 1, the frets and the fingers as players write them ("x32010",
// "-32-1-") and the barre ("1:6-1": fret 1 from string 6 to string 1; "-" for none). SHAPE
// OPTIONS: --span N (3 to 6 frets, 4 by default), --omit-fifth, --any-bass, --inner-mutes.
// name names the chord held at FRETS (written as shapes writes them, "x" for a muted string),
// one name a line, best first; when no chord type fits, one line lists the sounding pitch
// classes in parentheses ("(C D F#/Gb)").
#include <QStringList>

namespace chart {

// Whether the arguments name the shapes or the name command.
bool IsShapeCommand(const QStringList& args);

// Runs the shapes or the name command. Bad arguments give one line on stderr and exit status 2.
int RunShapeCommand(const QStringList& args);

}  // namespace chart
