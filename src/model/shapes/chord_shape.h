#pragma once
// Chord shapes: ways to play a chord on the current instrument, a fret or "muted" on every string,
// with the finger that holds each fretted string and the barre, if the shape needs one.
//
// Strings are indexed as everywhere in the model: index i is string i + 1, index 0 being string 1,
// the highest string by position; index stringCount - 1 is the string players call the lowest.
// Tunings are pitch classes only, so "lowest" is a matter of position, not of pitch.
#include <array>
#include <cstdint>
#include <vector>

#include "model/chord_library.h"
#include "model/material.h"

namespace shapes {

inline constexpr int kMuted = -1;  // a string that does not sound
inline constexpr int kOpen = 0;    // a string that sounds unstopped
inline constexpr int kNoFinger = 0;
inline constexpr int kFingers = 4;

// One finger laid flat across strings firstString to lastString (indices, first <= last) at the
// shape's lowest fret. Every string it covers is fretted: at the barre's fret, or higher by
// another finger.
struct Barre {
  int fret = 0;  // 0: the shape has no barre
  int firstString = 0;
  int lastString = 0;

  bool operator==(const Barre&) const = default;
};

// Per string index: kMuted, kOpen or the fret (1 to the instrument's fret count - 1). In a found
// shape the strings from stringCount on are kMuted.
using Frets = std::array<int, kMaxStrings>;

struct ChordShape {
  int stringCount = 0;
  Frets frets{};
  // Per string index: 1 (index finger) to 4 (little finger) on a fretted string, else kNoFinger.
  // Every string under the barre carries finger 1.
  std::array<int, kMaxStrings> fingers{};
  Barre barre;

  bool Sounds(int string) const { return frets[static_cast<std::size_t>(string)] != kMuted; }
  bool HasBarre() const { return barre.fret != 0; }
  bool operator==(const ChordShape&) const = default;
};

// Intervals within one octave above a root, bit k for k semitones (bit 0 is the root itself).
using IntervalSet = std::uint16_t;
// Absolute pitch classes, bit p for pitch class p (0 = C).
using PitchClassSet = std::uint16_t;

// The chord type's tones folded onto one octave, as the fret marks fold them: a pitch class is a
// chord tone when either of its two positions holds a non-zero degree.
IntervalSet FoldIntervals(const std::int32_t (&degree)[kDegreeCount]);

// The pitch classes of a chord with this root and these intervals.
PitchClassSet TonesOf(int root, IntervalSet intervals);

struct ShapeOptions {
  // How many frets the fretted notes may cover, lowest to highest inclusive (3 to 6; a value
  // outside that range is taken as the nearest of them). Open strings are free.
  int span = 4;
  // A chord of four or more tones may leave out its perfect fifth.
  bool omitFifth = false;
  // On five strings or more the lowest sounding string may carry any chord tone (inversions),
  // not only the root.
  bool anyBass = false;
  // Muted strings between sounding ones are allowed.
  bool innerMutes = false;
};

// Every playable shape of the chord across the whole neck, best first, no shape twice.
//
// Playable: every chord tone sounds (the fifth may be missing, see ShapeOptions) and nothing
// else does; at least min(3, string count) strings sound; the fretted notes lie within the span;
// at most four fingers hold them, a barre counting as one; a higher finger is never on a lower
// fret; on five strings or more the lowest sounding string carries the root. Fingers are given
// as a player would take them: one finger per fret from the lowest fretted note upwards where
// the count allows, in string order on a shared fret (the lower string takes the lower finger),
// and a barre only where four fingers do not suffice without one.
//
// Ranking, each rule deciding only between shapes that the ones before it leave equal:
//   1. lower on the neck: the lower the highest fret the hand must reach (an open shape is 0);
//   2. fewer muted strings;
//   3. more open strings;
//   4. smaller span (highest fret minus lowest fretted fret);
//   5. fewer fingers;
//   6. no barre before a barre;
//   7. frets compared string by string from the lowest string, lower first (a fixed order for
//      shapes that are otherwise equal).
std::vector<ChordShape> FindShapes(int root, IntervalSet intervals, const MaterialRecord& material,
                                   const ShapeOptions& options = {});

// True when `a` ranks before `b` by the rules above.
bool RanksBefore(const ChordShape& a, const ChordShape& b);

}  // namespace shapes
