#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/shapes/chord_naming.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"

using namespace shapes;

namespace {

MaterialRecord Instrument(std::vector<int> tuning, int frets = 24) {
  MaterialRecord material;
  material.stringCount = static_cast<int>(tuning.size());
  material.fretCount = frets;
  material.tuning.fill(0);
  std::copy(tuning.begin(), tuning.end(), material.tuning.begin());
  return material;
}

const MaterialRecord kGuitar = Instrument({4, 11, 7, 2, 9, 4});
const MaterialRecord kUkulele = Instrument({9, 4, 0, 7}, 15);

IntervalSet Intervals(std::initializer_list<int> semitones) {
  IntervalSet set = 0;
  for (int k : semitones)
    set |= static_cast<IntervalSet>(1u << k);
  return set;
}

std::vector<std::string> FirstFrets(const std::vector<ChordShape>& found, std::size_t count) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < std::min(count, found.size()); ++i)
    texts.push_back(FretsText(found[i]));
  return texts;
}

struct KnownShape {
  const char* chord;
  int root;
  IntervalSet intervals;
  const char* frets;
  const char* fingers;
};

const IntervalSet kMajor = Intervals({0, 4, 7});
const IntervalSet kMinor = Intervals({0, 3, 7});
const IntervalSet kSeventh = Intervals({0, 4, 7, 10});
const IntervalSet kMajorSeventh = Intervals({0, 4, 7, 11});

TEST(FindShapes, GuitarOpenChordsAreAmongTheFirstThree) {
  const KnownShape table[] = {
      {"C", 0, kMajor, "x32010", "-32-1-"},
      {"G", 7, kMajor, "320003", "21---3"},
      {"D", 2, kMajor, "xx0232", "---132"},
      {"A", 9, kMajor, "x02220", "--123-"},
      {"E", 4, kMajor, "022100", "-231--"},
      {"Am", 9, kMinor, "x02210", "--231-"},
      {"Em", 4, kMinor, "022000", "-12---"},
      {"Dm", 2, kMinor, "xx0231", "---231"},
      {"F", 5, kMajor, "133211", "134211"},
      {"B7", 11, kSeventh, "x21202", "-213-4"},
      {"E7", 4, kSeventh, "020100", "-2-1--"},
      {"A7", 9, kSeventh, "x02020", "--1-2-"},
      {"Cmaj7", 0, kMajorSeventh, "x32000", "-21---"},
  };
  for (const KnownShape& known : table) {
    const std::vector<ChordShape> found = FindShapes(known.root, known.intervals, kGuitar);
    const std::vector<std::string> first = FirstFrets(found, 3);
    const auto at = std::find(first.begin(), first.end(), known.frets);
    ASSERT_NE(at, first.end()) << known.chord << " first: " << ::testing::PrintToString(first);
    EXPECT_EQ(FingersText(found[static_cast<std::size_t>(at - first.begin())]), known.fingers)
        << known.chord;
  }
}

}  // namespace
