#pragma once
// Where a chord sounds: the fret marks of a chord on an instrument's fretboard and the dots of
// the keyboard picture, computed from plain data.
#include <array>
#include <cstdint>

#include "model/chord_library.h"
#include "model/material.h"

// fretMarks[j][i]: the degree value of the chord tone at fret position j of string i, 0 where
// no chord tone sounds. Only the current instrument's frets and strings are defined.
using FretMarks = std::array<std::array<std::int32_t, kMaxStrings>, kMaxFrets>;

// The keyboard picture's keys: three octaves from its lowest C.
inline constexpr int kKeyboardKeys = 36;
// dots[k]: whether the key k semitones above the keyboard's lowest C carries a chord tone.
using KeyboardDots = std::array<bool, kKeyboardKeys>;

// What a chord window shows and the chart tool draws: the chord by its root and its index in the
// library, the grid of marks, and the point mode that labels them.
struct ChordMarks {
  std::int32_t pointMode = 0;
  FretMarks fretMarks{};
  std::int32_t chordIndex = 0;
  std::int32_t root = 0;
};

// The two octaves of a chord folded onto twelve intervals from the root: the lower octave's
// value wins where it has one, the upper octave's fills in where it has none.
std::array<std::int32_t, kPitchClasses> FoldDegrees(const ChordRecord& chord);

// Writes the marks of `chord` from `root` for the instrument's strings and fret positions into
// `marks`; cells outside them are left as they are.
void ComputeFretMarks(const ChordRecord& chord, std::int32_t root, const MaterialRecord& material,
                      FretMarks& marks);

// The chord's two octaves from the root on the keyboard; keys outside them carry no dot.
KeyboardDots KeyboardDotsOf(const ChordRecord& chord, std::int32_t root);
