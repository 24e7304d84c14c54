#pragma once
// tavlo-chart's sound command: a chord as the program plays it, as a WAV file.
//
//   tavlo-chart [--dir DIR] [--material NAME] sound [--shape N] [--block] [--program P]
//               -o FILE.wav ROOT CHORD
//
// The chord is strummed low to high unless --block: shape N (1 = the best of the chord's shapes
// on the instrument), or without --shape the chord's tones from the root upward over one octave.
// It sounds with the instrument's General MIDI program or program P (1 to 128), as 16-bit PCM
// stereo at 44.1 kHz; no audio device is needed.
#include <QStringList>

namespace chart {

// Whether the arguments name the sound command.
bool IsSoundCommand(const QStringList& args);

// Runs the sound command. Bad arguments give one line on stderr and exit status 2, and nothing is
// written.
int RunSound(const QStringList& args);

}  // namespace chart
