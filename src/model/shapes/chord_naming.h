#pragma once
// Naming a chord from the frets a player holds: every root and chord type of the library whose
// folded tones are exactly the sounding pitch classes.
#include <string>
#include <vector>

#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"

namespace shapes {

struct ChordName {
  int root = 0;
  int chordIndex = 0;  // index in the chord library
  // The pitch class of the lowest sounding string when it is not the root, else -1.
  int bass = -1;
  // Code page 932, as the library stores names: root name and chord name joined as a chord
  // window's title joins them ("Am7"), then "/" and the bass's root name for an inversion
  // ("Am7/C").
  std::string text;
};

struct FretNames {
  PitchClassSet sounding = 0;
  std::vector<ChordName> names;  // best first; empty when no chord type matches
};

// On five strings or more the highest-numbered sounding string is the bass: the names with their
// root in the bass come first, then the inversions. With fewer strings there is no lowest string
// by position (re-entrant tunings such as the ukulele's), so no name is an inversion. Within each
// group names follow the library's order, then the root from C upwards.
FretNames NameFrets(const Frets& frets, const MaterialRecord& material,
                    const ChordLibrary& library);

// The pitch classes by their root names from C upwards, separated by blanks ("C E F#/Gb").
std::string PitchClassText(PitchClassSet pitches);

}  // namespace shapes
