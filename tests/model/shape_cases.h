#pragma once
// The instruments, chord types and chord library the shape tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"

namespace testing_model {

using shapes::Frets;
using shapes::IntervalSet;

inline MaterialRecord Instrument(std::vector<int> tuning, int frets = 24) {
  MaterialRecord material;
  material.stringCount = static_cast<int>(tuning.size());
  material.fretCount = frets;
  material.tuning.fill(0);
  std::copy(tuning.begin(), tuning.end(), material.tuning.begin());
  return material;
}

// Tunings from string 1 (the highest) to the lowest string.
inline const MaterialRecord kGuitar = Instrument({4, 11, 7, 2, 9, 4});
inline const MaterialRecord kUkulele = Instrument({9, 4, 0, 7}, 15);
inline const MaterialRecord kSevenString = Instrument({4, 11, 7, 2, 9, 4, 11});
inline const MaterialRecord kTwelveString = Instrument({4, 11, 7, 2, 9, 4, 4, 11, 7, 2, 9, 4});

inline IntervalSet Intervals(std::initializer_list<int> semitones) {
  IntervalSet set = 0;
  for (int k : semitones)
    set |= static_cast<IntervalSet>(1u << k);
  return set;
}

inline const IntervalSet kMajor = Intervals({0, 4, 7});
inline const IntervalSet kMinor = Intervals({0, 3, 7});
inline const IntervalSet kSeventh = Intervals({0, 4, 7, 10});
inline const IntervalSet kMajorSeventh = Intervals({0, 4, 7, 11});

inline Frets FretsOf(std::string_view text, const MaterialRecord& material) {
  const std::optional<Frets> frets =
      shapes::ParseFrets(text, material.stringCount, material.fretCount);
  EXPECT_TRUE(frets) << text;
  return frets.value_or(Frets{});
}

// A small library of its own, so the naming tables say exactly what they test.
inline ChordLibrary NamingLibrary() {
  const char* const defs[][2] = {
      {"M", "100050080000000000000000"},    {"6", "100050080A00000000000000"},
      {"m", "100400080000000000000000"},    {"m7", "1004000800B0000000000000"},
      {"dim7", "100400700A00000000000000"}, {"add9", "10005008000000F000000000"}};
  ChordLibrary library{};
  std::size_t n = 0;
  for (const auto& [name, value] : defs) {
    std::strcpy(library[n].name, name);
    for (std::size_t k = 0; k < kDegreeCount; ++k)
      library[n].degree[k] = value[k] >= 'A' ? value[k] - 'A' + 10 : value[k] - '0';
    ++n;
  }
  return library;
}

}  // namespace testing_model
