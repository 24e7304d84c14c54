// Which shape a chord window shows: stepping around the ends, following the chord, picking.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "model/chord_library.h"
#include "model/chord_marks.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_display.h"
#include "model/shapes/shape_text.h"

#include "shape_cases.h"

using namespace shapes;
using namespace testing_model;

namespace {

ChordMarks MarksOf(int root, int chordIndex) {
  ChordMarks marks;
  marks.root = root;
  marks.chordIndex = chordIndex;
  return marks;
}

TEST(ShapeDisplay, StepsAroundTheEndsAndFollowsTheChordOnlyWhileOn) {
  const ChordLibrary library = NamingLibrary();
  const ChordMarks cMajor = MarksOf(0, 0);
  const int count =
      static_cast<int>(FindShapes(0, FoldIntervals(library[0].degree), kGuitar).size());
  ASSERT_GT(count, 2);
  const struct {
    std::vector<int> steps;  // +1 next, -1 previous, 0 leave
    int index;               // -1: nothing shown
  } table[] = {
      {{}, -1},     {{1}, 0},        {{-1}, count - 1}, {{1, 1}, 1}, {{1, -1}, count - 1},
      {{-1, 1}, 0}, {{1, 1, 0}, -1}, {{1, 1, 0, 1}, 0},
  };
  for (const auto& row : table) {
    ShapeDisplay display;
    for (int step : row.steps) {
      if (step == 0)
        display.End();
      else
        display.Step(step, cMajor, kGuitar, library);
    }
    const int shown = display.Shown() == nullptr ? -1 : display.index();
    EXPECT_EQ(shown, row.index) << testing::PrintToString(row.steps);
  }

  ShapeDisplay display;
  EXPECT_FALSE(display.Follow(MarksOf(9, 2), kGuitar, library));  // off: nothing follows
  display.Step(1, cMajor, kGuitar, library);
  display.Step(1, cMajor, kGuitar, library);
  EXPECT_FALSE(display.Follow(cMajor, kGuitar, library));  // the same chord keeps its shape
  EXPECT_EQ(display.index(), 1);
  ASSERT_TRUE(display.Follow(MarksOf(9, 2), kGuitar, library));  // A minor: its first shape
  EXPECT_EQ(FretsText(*display.Shown()), "x02210");
}

TEST(ShapeDisplay, PickingStartsFromTheShownShapeAndAClickAgainMutes) {
  const ChordLibrary library = NamingLibrary();
  const ChordMarks cMajor = MarksOf(0, 0);
  ShapeDisplay display;
  display.Pick(1, 1, cMajor, kGuitar);  // from nothing: every other string muted
  EXPECT_EQ(FretsText(*display.Shown()), "xxxx1x");
  display.End();
  display.Step(1, cMajor, kGuitar, library);  // x32010
  const struct {
    int string;
    std::optional<int> position;
    const char* frets;
  } picks[] = {
      {0, 3, "x32013"},                  // a fret on string 1
      {0, 3, "x3201x"},                  // the same fret again mutes it
      {5, std::nullopt, "x3201x"},       // the nut side mutes a muted string still
      {5, 0, "03201x"},                  // an open low string
      {6, 2, "03201x"},                  // no seventh string on a guitar
      {2, -1, "03201x"},                 // no position before the nut
      {2, kGuitar.fretCount, "03201x"},  // the last position carries no chord tone
  };
  for (const auto& pick : picks) {
    display.Pick(pick.string, pick.position, cMajor, kGuitar);
    EXPECT_EQ(FretsText(*display.Shown()), pick.frets) << pick.string;
  }
  EXPECT_EQ(display.mode(), ShapeDisplay::Mode::kPicked);
  EXPECT_EQ(display.Shown()->fingers, (std::array<int, kMaxStrings>{}));  // no fingers hold
  EXPECT_FALSE(display.Shown()->HasBarre());
  // A chord change while picking shows the new chord's first shape; naming adopts it instead.
  display.Adopt(MarksOf(9, 2), kGuitar);
  EXPECT_FALSE(display.Follow(MarksOf(9, 2), kGuitar, library));
  EXPECT_EQ(display.mode(), ShapeDisplay::Mode::kPicked);
  EXPECT_TRUE(display.Follow(cMajor, kGuitar, library));
  EXPECT_EQ(FretsText(*display.Shown()), "x32010");
  EXPECT_TRUE(display.PickedNames(kGuitar, library).names.empty());  // not picking
}

}  // namespace
