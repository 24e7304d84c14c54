// The fret marks and keyboard dots of a chord, computed from plain records.
#include <gtest/gtest.h>

#include <map>

#include "model/chord_marks.h"

namespace {

// A chord record with the given degree values at the given positions, zero elsewhere.
ChordRecord Chord(const std::map<int, int>& degrees) {
  ChordRecord chord{};
  for (const auto& [position, value] : degrees)
    chord.degree[position] = value;
  return chord;
}

// Every interval of the lower octave labelled with its own value (interval + 1).
ChordRecord Chromatic() {
  std::map<int, int> degrees;
  for (int k = 0; k < 12; ++k)
    degrees[k] = k + 1;
  return Chord(degrees);
}

MaterialRecord OneString(int tuning, int frets) {
  MaterialRecord material;
  material.stringCount = 1;
  material.fretCount = frets;
  material.tuning[0] = tuning;
  return material;
}

struct IntervalCase {
  const char* name;
  int root;
  int tuning;
  int fret;
  int interval;
};

TEST(FretMarks, MarksCarryTheIntervalFromTheRoot) {
  const IntervalCase cases[] = {
      {"root D, E string, open", 2, 4, 0, 2},
      {"root D, E string, fret 10 is the root", 2, 4, 10, 0},
      {"root B, C string, open", 11, 0, 0, 1},
      {"root C, C string, fret 12 folds to the root", 0, 0, 12, 0},
      {"root C, B string, fret 23", 0, 11, 23, 10},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.name);
    FretMarks marks{};
    ComputeFretMarks(Chromatic(), c.root, OneString(c.tuning, 24), marks);
    EXPECT_EQ(marks[static_cast<size_t>(c.fret)][0], c.interval + 1);
  }
}

TEST(FretMarks, FoldTakesTheLowerOctaveFirst) {
  const ChordRecord fold = Chord({{0, 1}, {3, 3}, {15, 10}, {16, 7}});
  FretMarks marks{};
  ComputeFretMarks(fold, 0, OneString(0, 24), marks);
  EXPECT_EQ(marks[4][0], 7);  // degree[4] is 0, degree[16] is 7
  EXPECT_EQ(marks[3][0], 3);  // degree[3] is 3, degree[15] (10) loses
  EXPECT_EQ(marks[0][0], 1);
  EXPECT_EQ(marks[1][0], 0);
  EXPECT_EQ(FoldDegrees(fold), (std::array<std::int32_t, 12>{1, 0, 0, 3, 7, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FretMarks, OnlyTheInstrumentsCellsAreWritten) {
  FretMarks marks{};
  for (auto& row : marks)
    row.fill(-1);
  ComputeFretMarks(Chord({{0, 1}}), 0, OneString(0, 1), marks);
  EXPECT_NE(marks[0][0], -1);
  EXPECT_EQ(marks[1][0], -1);
  EXPECT_EQ(marks[0][1], -1);
}

TEST(KeyboardDots, ShowTwoOctavesFromTheRoot) {
  // A major triad over two octaves.
  const ChordRecord major = Chord({{0, 1}, {4, 5}, {7, 8}, {12, 13}, {16, 17}, {19, 20}});
  for (int root : {0, 11}) {
    SCOPED_TRACE(root);
    const KeyboardDots dots = KeyboardDotsOf(major, root);
    for (int k = 0; k < kKeyboardKeys; ++k) {
      const int step = k - root;
      const bool tone =
          step == 0 || step == 4 || step == 7 || step == 12 || step == 16 || step == 19;
      EXPECT_EQ(dots[static_cast<size_t>(k)], tone) << "key " << k;
    }
  }
}

TEST(KeyboardDots, ChordWithoutTonesShowsNone) {
  EXPECT_EQ(KeyboardDotsOf(ChordRecord{}, 5), KeyboardDots{});
}

}  // namespace
