// Note events: the octave each instrument's strings sound in, the order and spacing of strums,
// chord tones from the root and single positions.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/sound/note_events.h"

namespace {

using sound::NoteEvent;
using sound::Stroke;

struct OpenCase {
  const char* instrument;
  int program;
  std::vector<std::int32_t> tuning;  // string 1 first
  std::vector<int> notes;
};

TEST(OpenStringNotes, EachKindOfInstrumentSoundsInItsOwnRegister) {
  const std::vector<OpenCase> cases = {
      {"guitar", sound::kSteelGuitar, {4, 11, 7, 2, 9, 4}, {64, 59, 55, 50, 45, 40}},
      {"nylon guitar", sound::kNylonGuitar, {4, 11, 7, 2, 9, 4}, {64, 59, 55, 50, 45, 40}},
      {"drop D", sound::kSteelGuitar, {4, 11, 7, 2, 9, 2}, {64, 59, 55, 50, 45, 38}},
      {"half step down", sound::kSteelGuitar, {3, 10, 6, 1, 8, 3}, {63, 58, 54, 49, 44, 39}},
      {"open G", sound::kSteelGuitar, {2, 11, 7, 2, 7, 2}, {62, 59, 55, 50, 43, 38}},
      {"seven strings", sound::kSteelGuitar, {4, 11, 7, 2, 9, 4, 11}, {64, 59, 55, 50, 45, 40, 35}},
      {"bass", sound::kAcousticBass, {7, 2, 9, 4}, {43, 38, 33, 28}},
      {"five-string bass", sound::kFingeredBass, {7, 2, 9, 4, 11}, {43, 38, 33, 28, 23}},
      {"six-string bass", sound::kFingeredBass, {0, 7, 2, 9, 4, 11}, {48, 43, 38, 33, 28, 23}},
      {"ukulele, re-entrant", sound::kNylonGuitar, {9, 4, 0, 7}, {69, 64, 60, 67}},
      {"ukulele in D", sound::kNylonGuitar, {11, 6, 2, 9}, {71, 66, 62, 69}},
      {"baritone ukulele", sound::kSteelGuitar, {4, 11, 7, 2}, {64, 59, 55, 50}},
      {"mandolin", sound::kSteelGuitar, {4, 9, 2, 7}, {76, 69, 62, 55}},
      {"banjo with its drone", sound::kBanjo, {2, 11, 7, 2, 7}, {62, 59, 55, 50, 67}},
      {"tenor banjo", sound::kBanjo, {9, 2, 7, 0}, {69, 62, 55, 48}},
      {"shamisen", sound::kShamisen, {0, 5, 0}, {60, 53, 48}},
      {"one string", sound::kSteelGuitar, {9}, {57}},
      {"twelve strings in courses",
       sound::kSteelGuitar,
       {4, 4, 11, 11, 7, 7, 2, 2, 9, 9, 4, 4},
       {64, 64, 59, 59, 55, 55, 50, 50, 45, 45, 40, 40}},
      {"bass in courses", sound::kFingeredBass, {7, 7, 2, 2}, {43, 43, 38, 38}},
      {"four strings in two courses", 0, {4, 4, 9, 9}, {64, 64, 57, 57}},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.instrument);
    EXPECT_EQ(sound::OpenStringNotes(c.program, c.tuning), c.notes);
  }
}

// An instrument whose preset is missing has every string tuned to C.
TEST(OpenStringNotes, StringsTunedAlikeSoundInUnison) {
  const std::vector<std::int32_t> allC(12, 0);
  for (int program : {sound::kSteelGuitar, sound::kFingeredBass, sound::kBanjo}) {
    SCOPED_TRACE(program);
    const std::vector<int> notes = sound::OpenStringNotes(program, allC);
    EXPECT_EQ(notes, std::vector<int>(12, notes.at(0)));
    EXPECT_EQ(notes[0] % 12, 0);
  }
  EXPECT_TRUE(sound::OpenStringNotes(sound::kSteelGuitar, {}).empty());
}

TEST(ProgramForStrings, FollowsTheStringCount) {
  const std::vector<std::array<int, 2>> cases = {
      {1, sound::kShamisen}, {3, sound::kShamisen},    {4, sound::kFingeredBass},
      {5, sound::kBanjo},    {6, sound::kSteelGuitar}, {12, sound::kSteelGuitar}};
  for (const auto& [strings, program] : cases) {
    EXPECT_EQ(sound::ProgramForStrings(strings), program) << strings << " strings";
    EXPECT_TRUE(sound::IsProgram(program));
  }
  EXPECT_FALSE(sound::IsProgram(0));
  EXPECT_FALSE(sound::IsProgram(129));
}

const std::vector<int> kGuitar = {64, 59, 55, 50, 45, 40};

std::vector<int> NotesOf(const std::vector<NoteEvent>& events) {
  std::vector<int> notes;
  notes.reserve(events.size());
  for (const NoteEvent& e : events)
    notes.push_back(e.note);
  return notes;
}

std::vector<int> StartsOf(const std::vector<NoteEvent>& events) {
  std::vector<int> starts;
  starts.reserve(events.size());
  for (const NoteEvent& e : events)
    starts.push_back(e.startMs);
  return starts;
}

std::vector<int> StringsOf(const std::vector<NoteEvent>& events) {
  std::vector<int> strings;
  strings.reserve(events.size());
  for (const NoteEvent& e : events)
    strings.push_back(e.string);
  return strings;
}

struct StrokeCase {
  const char* name;
  Stroke stroke;
  std::vector<int> strings;
  std::vector<int> starts;
};

// Open C, x32010: the muted sixth string takes no time.
TEST(ShapeNotes, StrokesMeetTheSoundingStringsInOrderAtTheSpacing) {
  const std::vector<int> frets = {0, 1, 0, 2, 3, sound::kMuted};
  const std::vector<StrokeCase> cases = {
      {"low to high", Stroke::kLowToHigh, {5, 4, 3, 2, 1}, {0, 30, 60, 90, 120}},
      {"high to low", Stroke::kHighToLow, {1, 2, 3, 4, 5}, {0, 30, 60, 90, 120}},
      {"block", Stroke::kBlock, {5, 4, 3, 2, 1}, {0, 0, 0, 0, 0}},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NoteEvent> events = sound::ShapeNotes(kGuitar, frets, c.stroke);
    EXPECT_EQ(StringsOf(events), c.strings);
    EXPECT_EQ(StartsOf(events), c.starts);
    for (const NoteEvent& e : events) {
      EXPECT_EQ(e.note, kGuitar[static_cast<std::size_t>(e.string - 1)] +
                            frets[static_cast<std::size_t>(e.string - 1)]);
      EXPECT_EQ(e.lengthMs, sound::kNoteLengthMs);
    }
  }
  EXPECT_EQ(NotesOf(sound::ShapeNotes(kGuitar, frets, Stroke::kLowToHigh)),
            (std::vector<int>{48, 52, 55, 60, 64}));
}

TEST(ShapeNotes, ReEntrantStringSoundsWhereThePickMeetsIt) {
  const std::vector<int> ukulele = {69, 64, 60, 67};
  const std::vector<int> c = {3, 0, 0, 0};
  EXPECT_EQ(NotesOf(sound::ShapeNotes(ukulele, c, Stroke::kLowToHigh)),
            (std::vector<int>{67, 60, 64, 72}));
}

TEST(ShapeNotes, ShortAllMutedAndOffTheKeyboardShapes) {
  EXPECT_TRUE(
      sound::ShapeNotes(kGuitar, std::vector<int>(6, sound::kMuted), Stroke::kBlock).empty());
  // A shape shorter than the instrument sounds the strings it names.
  EXPECT_EQ(StringsOf(sound::ShapeNotes(kGuitar, std::vector<int>{0, 1}, Stroke::kLowToHigh)),
            (std::vector<int>{2, 1}));
  // A shape for more strings than there are sounds only the instrument's own.
  EXPECT_EQ(
      sound::ShapeNotes(std::vector<int>{60}, std::vector<int>{0, 0, 0}, Stroke::kBlock).size(),
      1u);
  // Notes above the keyboard's top are left out.
  EXPECT_TRUE(
      sound::ShapeNotes(std::vector<int>{120}, std::vector<int>{8}, Stroke::kBlock).empty());
}

struct ToneCase {
  const char* name;
  int root;
  std::vector<std::int32_t> degrees;  // as the chord type holds them, from the root
  std::vector<int> openNotes;
  Stroke stroke;
  std::vector<int> notes;
};

std::vector<std::int32_t> Degrees(std::initializer_list<int> semitones) {
  std::vector<std::int32_t> degree(24, 0);
  for (int k : semitones)
    degree[static_cast<std::size_t>(k)] = k + 1;
  return degree;
}

TEST(ChordToneNotes, RiseFromTheRootOverOneOctave) {
  const std::vector<int> bass = {43, 38, 33, 28};
  const std::vector<int> ukulele = {69, 64, 60, 67};
  const std::vector<ToneCase> cases = {
      {"C on guitar", 0, Degrees({0, 4, 7}), kGuitar, Stroke::kLowToHigh, {48, 52, 55}},
      {"E on guitar starts on the low string",
       4,
       Degrees({0, 4, 7}),
       kGuitar,
       Stroke::kLowToHigh,
       {40, 44, 47}},
      {"D#m7 on guitar", 3, Degrees({0, 3, 7, 10}), kGuitar, Stroke::kBlock, {51, 54, 58, 61}},
      {"C9 folds its ninth into the octave",
       0,
       Degrees({0, 4, 7, 10, 14}),
       kGuitar,
       Stroke::kLowToHigh,
       {48, 50, 52, 55, 58}},
      {"G high to low on bass", 7, Degrees({0, 4, 7}), bass, Stroke::kHighToLow, {38, 35, 31}},
      {"C on ukulele", 0, Degrees({0, 4, 7}), ukulele, Stroke::kLowToHigh, {60, 64, 67}},
      {"a tone written twice sounds once",
       0,
       Degrees({0, 7, 12, 19}),
       kGuitar,
       Stroke::kBlock,
       {48, 55}},
  };
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NoteEvent> events =
        sound::ChordToneNotes(c.root, c.degrees, c.openNotes, c.stroke);
    EXPECT_EQ(NotesOf(events), c.notes);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const int start = c.stroke == Stroke::kBlock ? 0 : static_cast<int>(i) * 30;
      EXPECT_EQ(events[i].startMs, start);
      EXPECT_EQ(events[i].string, 0);
    }
  }
  EXPECT_TRUE(sound::ChordToneNotes(0, Degrees({}), kGuitar, Stroke::kBlock).empty());
}

// Keys as the keyboard bar's dots number them, from its lowest C (C3).
TEST(KeyboardNotes, SoundTheKeysOnceEachRising) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    Stroke stroke;
    std::vector<int> notes;
  };
  const std::vector<Case> cases = {
      {"C over two octaves", {0, 4, 7, 12, 16, 19}, Stroke::kLowToHigh, {48, 52, 55, 60, 64, 67}},
      {"B from the top",
       {11, 15, 18, 23, 27, 30, 35},
       Stroke::kHighToLow,
       {83, 78, 75, 71, 66, 63, 59}},
      {"unsorted, twice, off the keyboard", {7, 0, 7, -1, 36}, Stroke::kBlock, {48, 55}},
      {"none", {}, Stroke::kBlock, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NoteEvent> events = sound::KeyboardNotes(c.keys, c.stroke);
    EXPECT_EQ(NotesOf(events), c.notes);
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].startMs, c.stroke == Stroke::kBlock ? 0 : 30 * static_cast<int>(i));
      EXPECT_EQ(events[i].string, 0);
    }
  }
}

TEST(PositionNote, SoundsOnePositionOrNothing) {
  EXPECT_EQ(sound::PositionNote(kGuitar, 6, 3),
            (std::vector<NoteEvent>{{43, 0, sound::kNoteLengthMs, 6}}));
  EXPECT_EQ(sound::PositionNote(kGuitar, 1, 0).at(0).note, 64);
  EXPECT_TRUE(sound::PositionNote(kGuitar, 0, 3).empty());
  EXPECT_TRUE(sound::PositionNote(kGuitar, 7, 3).empty());
  EXPECT_TRUE(sound::PositionNote(kGuitar, 1, -1).empty());
  EXPECT_TRUE(sound::PositionNote(std::vector<int>{120}, 1, 8).empty());
}

}  // namespace
