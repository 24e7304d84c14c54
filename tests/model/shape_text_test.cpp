// The frets, fingers and barre texts of a shape, and the frets a text may name.
#include <gtest/gtest.h>

#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"

#include "shape_cases.h"

using namespace shapes;
using namespace testing_model;

namespace {

TEST(ShapeText, FretsAndFingersFromTheLowestString) {
  ChordShape c;
  c.stringCount = 6;
  c.frets = FretsOf("x32010", kGuitar);
  c.fingers = {0, 1, 0, 2, 3, 0};
  EXPECT_EQ(c.frets[0], kOpen);
  EXPECT_EQ(c.frets[5], kMuted);
  EXPECT_EQ(c.frets[4], 3);
  EXPECT_EQ(FretsText(c), "x32010");
  EXPECT_EQ(FingersText(c), "-32-1-");
  EXPECT_EQ(BarreText(c), "-");

  ChordShape high;
  high.stringCount = 6;
  high.frets = FretsOf("x-10-12-12-11-10", kGuitar);
  high.barre = {10, 0, 4};
  EXPECT_EQ(high.frets[4], 10);
  EXPECT_EQ(high.frets[1], 11);
  EXPECT_EQ(FretsText(high), "x-10-12-12-11-10");
  EXPECT_EQ(BarreText(high), "10:5-1");
  // The dashed form reads for small frets too; "X" mutes as "x" does.
  EXPECT_EQ(FretsText(FretsOf("X-3-2-0-1-0", kGuitar), 6), "x32010");
  // A single string with a two-digit fret has nothing to separate.
  EXPECT_EQ(ParseFrets("12", 1, 24).value()[0], 12);
  EXPECT_EQ(FretsText(Frets{12}, 1), "12");
}

TEST(ShapeText, BadFretsAreRefused) {
  const char* const bad[] = {"",           "x3201",        "x320100",      "x3201a", "x-3-2-0-1",
                             "x-3-2--1-0", "x-3-2-0-1-0-", "x-24-2-0-1-0", "x3201-", "+32010"};
  for (const char* text : bad)
    EXPECT_FALSE(ParseFrets(text, 6, 24)) << text;
  EXPECT_FALSE(ParseFrets("x32015", 6, 5)) << "fret 5 on a board of positions 0 to 4";
  EXPECT_TRUE(ParseFrets("x32014", 6, 5));
  EXPECT_FALSE(ParseFrets("0", 0, 24));
  EXPECT_FALSE(ParseFrets("0000000000000", 13, 24));
}

}  // namespace
