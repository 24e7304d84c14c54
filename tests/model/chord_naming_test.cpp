// Chord naming: the chords that frets held sound, best first, with inversions after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/chord_library.h"
#include "model/shapes/chord_naming.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"
#include "records.h"

#include "shape_cases.h"

using namespace shapes;
using namespace testing_model;

namespace {

TEST(NameFrets, NamesBestFirst) {
  const ChordLibrary library = NamingLibrary();
  const struct {
    const MaterialRecord* instrument;
    const char* frets;
    std::vector<std::string> names;
  } table[] = {
      {&kGuitar, "x32010", {"CM"}},
      {&kGuitar, "032010", {"CM/E"}},  // E in the bass
      {&kGuitar, "x32213", {"C6", "Am7/C"}},
      {&kGuitar, "x02213", {"Am7", "C6/A"}},
      // Symmetric: four roots, the one in the bass first, the others from C upwards.
      {&kGuitar, "x3424x", {"Cdim7", "D#/Ebdim7/C", "F#/Gbdim7/C", "Adim7/C"}},
      {&kGuitar, "x30010", {"Cadd9"}},  // the ninth folded onto D
      // Four strings have no bass: the ukulele's G under C is no inversion.
      {&kUkulele, "0003", {"CM"}},
      {&kUkulele, "0000", {"C6", "Am7"}},
  };
  for (const auto& row : table) {
    const FretNames named =
        NameFrets(FretsOf(row.frets, *row.instrument), *row.instrument, library);
    std::vector<std::string> texts;
    for (const ChordName& name : named.names)
      texts.push_back(name.text);
    EXPECT_EQ(texts, row.names) << row.frets;
  }
}

TEST(NameFrets, FieldsOfAnInversion) {
  const FretNames named = NameFrets(FretsOf("032010", kGuitar), kGuitar, NamingLibrary());
  ASSERT_EQ(named.names.size(), 1u);
  EXPECT_EQ(named.names[0].root, 0);
  EXPECT_EQ(named.names[0].chordIndex, 0);
  EXPECT_EQ(named.names[0].bass, 4);
  EXPECT_EQ(PitchClassText(named.sounding), "C E G");
}

TEST(NameFrets, NoMatchListsThePitchClasses) {
  const ChordLibrary library = NamingLibrary();
  const FretNames odd = NameFrets(FretsOf("xx0123", kGuitar), kGuitar, library);
  EXPECT_TRUE(odd.names.empty());
  EXPECT_EQ(PitchClassText(odd.sounding), "C#/Db D G G#/Ab");
  const FretNames silent = NameFrets(FretsOf("xxxxxx", kGuitar), kGuitar, library);
  EXPECT_TRUE(silent.names.empty());
  EXPECT_EQ(silent.sounding, 0);
  EXPECT_EQ(PitchClassText(silent.sounding), "");
}

TEST(NameFrets, EveryFoundShapeIsNamedAfterItsChord) {
  // Finder and naming agree: with the shipped library each shape of C major is named CM first,
  // its bass being C.
  ChordLibrary library{};
  LoadChordLibrary(library, kShippedData + "/TAVLO.INI");
  for (const ChordShape& shape : FindShapes(0, kMajor, kGuitar)) {
    const FretNames named = NameFrets(shape.frets, kGuitar, library);
    ASSERT_FALSE(named.names.empty()) << FretsText(shape);
    EXPECT_EQ(named.names[0].text, "CM") << FretsText(shape);
  }
}

}  // namespace
