#include "model/chord_marks.h"

#include <cstddef>

std::array<std::int32_t, kPitchClasses> FoldDegrees(const ChordRecord& chord) {
  std::array<std::int32_t, kPitchClasses> fold{};
  for (std::size_t k = 0; k < kDegreeCount; ++k) {
    if (fold[k % kPitchClasses] == 0)
      fold[k % kPitchClasses] = chord.degree[k];
  }
  return fold;
}

void ComputeFretMarks(const ChordRecord& chord, std::int32_t root, const MaterialRecord& material,
                      FretMarks& marks) {
  const std::array<std::int32_t, kPitchClasses> fold = FoldDegrees(chord);
  for (int i = 0; i < material.stringCount; ++i) {
    for (int j = 0; j < material.fretCount; ++j) {
      // The interval from the root up to the pitch at this position, within one octave.
      const int interval = (material.tuning[static_cast<std::size_t>(i)] % kPitchClasses + j -
                            root + kPitchClasses) %
                           kPitchClasses;
      marks[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] =
          fold[static_cast<std::size_t>(interval)];
    }
  }
}

KeyboardDots KeyboardDotsOf(const ChordRecord& chord, std::int32_t root) {
  KeyboardDots dots{};
  for (std::size_t k = 0; k < kDegreeCount; ++k)
    dots[static_cast<std::size_t>(root) + k] = chord.degree[k] != 0;
  return dots;
}
