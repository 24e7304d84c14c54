// The chord library and instrument presets that ship with the program: every chord sounds the
// tones its name means, and every preset loads with its strings, tunings and sound.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/material.h"
#include "model/profile/profile_file.h"
#include "model/sound/note_events.h"
#include "records.h"

namespace {

using namespace testing_model;

// Each shipped chord type with the pitch classes above its root that its name means, written
// down independently of the file.
const std::map<std::string, std::set<int>> kChordTones = {
    {"M", {0, 4, 7}},
    {"m", {0, 3, 7}},
    {"5", {0, 7}},
    {"-5", {0, 4, 6}},
    {"6", {0, 4, 7, 9}},
    {"m6", {0, 3, 7, 9}},
    {"69", {0, 4, 7, 9, 2}},
    {"m69", {0, 3, 7, 9, 2}},
    {"7", {0, 4, 7, 10}},
    {"M7", {0, 4, 7, 11}},
    {"m7", {0, 3, 7, 10}},
    {"mM7", {0, 3, 7, 11}},
    {"sus4", {0, 5, 7}},
    {"sus2", {0, 2, 7}},
    {"7sus4", {0, 5, 7, 10}},
    {"7sus2", {0, 2, 7, 10}},
    {"M7sus4", {0, 5, 7, 11}},
    {"9sus4", {0, 5, 7, 10, 2}},
    {"add9", {0, 4, 7, 2}},
    {"madd9", {0, 3, 7, 2}},
    {"sus4add9", {0, 5, 7, 2}},
    {"add11", {0, 4, 7, 5}},
    {"9", {0, 4, 7, 10, 2}},
    {"M9", {0, 4, 7, 11, 2}},
    {"m9", {0, 3, 7, 10, 2}},
    {"mM9", {0, 3, 7, 11, 2}},
    {"11", {0, 4, 7, 10, 2, 5}},
    {"m11", {0, 3, 7, 10, 2, 5}},
    {"7+11", {0, 4, 7, 10, 6}},
    {"M7+11", {0, 4, 7, 11, 6}},
    {"9+11", {0, 4, 7, 10, 2, 6}},
    {"M9+11", {0, 4, 7, 11, 2, 6}},
    {"13", {0, 4, 7, 10, 2, 9}},
    {"M13", {0, 4, 7, 11, 2, 9}},
    {"m13", {0, 3, 7, 10, 2, 9}},
    {"7(13)", {0, 4, 7, 10, 9}},
    {"13sus4", {0, 5, 7, 10, 2, 9}},
    {"13-9", {0, 4, 7, 10, 1, 9}},
    {"13+11", {0, 4, 7, 10, 2, 6, 9}},
    {"7-5", {0, 4, 6, 10}},
    {"7+5", {0, 4, 8, 10}},
    {"7-9", {0, 4, 7, 10, 1}},
    {"7+9", {0, 4, 7, 10, 3}},
    {"7-13", {0, 4, 7, 10, 8}},
    {"7-5-9", {0, 4, 6, 10, 1}},
    {"7-5+9", {0, 4, 6, 10, 3}},
    {"7+5-9", {0, 4, 8, 10, 1}},
    {"7+5+9", {0, 4, 8, 10, 3}},
    {"7-9+11", {0, 4, 7, 10, 1, 6}},
    {"9-5", {0, 4, 6, 10, 2}},
    {"9+5", {0, 4, 8, 10, 2}},
    {"7sus4-9", {0, 5, 7, 10, 1}},
    {"7alt", {0, 4, 10, 1, 3, 6, 8}},
    {"dim", {0, 3, 6}},
    {"dim7", {0, 3, 6, 9}},
    {"m7-5", {0, 3, 6, 10}},
    {"m9-5", {0, 3, 6, 10, 2}},
    {"aug", {0, 4, 8}},
    {"aug7", {0, 4, 8, 10}},
    {"augM7", {0, 4, 8, 11}},
    {"M7-5", {0, 4, 6, 11}},
};

TEST(ShippedData, EveryChordLoadsWithTheTonesOfItsNameAndLabelsMatchingPositions) {
  TvlAppData data;
  data.folder = kShippedData;
  data.LoadChordLibrary();
  const std::size_t count = ChordCount(data.chordLibrary);
  EXPECT_EQ(count, kChordTones.size());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < count; ++i) {
    const ChordRecord& record = data.chordLibrary[i];
    SCOPED_TRACE(Name(record));
    EXPECT_TRUE(seen.insert(Name(record)).second) << "listed twice";
    const auto expected = kChordTones.find(Name(record));
    ASSERT_NE(expected, kChordTones.end()) << "no such chord type";
    EXPECT_EQ(record.degree[0], 1) << "the root is labelled 1";
    std::set<int> pitchClasses;
    for (const auto& [position, value] : Tones(record)) {
      pitchClasses.insert(position % 12);
      EXPECT_TRUE(value >= 1 && value <= 24) << "position " << position;
      EXPECT_EQ((value - 1) % 12, position % 12) << "position " << position;
    }
    EXPECT_EQ(pitchClasses, expected->second);
  }
}

TEST(ShippedData, ChordListingFitsTheLoadersListing) {
  const std::string file = kShippedData + "/TAVLO.INI";
  EXPECT_EQ(profile::GetSection(file, kVoiceSection, kVoiceListingSize),
            profile::GetSection(file, kVoiceSection, 1 << 20));
}

struct PresetCase {
  const char* name;
  int strings;
  std::vector<int> tuning;  // strings 1 (highest) down
  int program;              // General MIDI, 1 to 128
};

TEST(ShippedData, PresetsLoadWithTheirStringsAndTunings) {
  const std::vector<PresetCase> cases = {
      // clang-format off
      {"GUITER", 6, {4, 11, 7, 2, 9, 4}, 26},
      {"DROP D", 6, {4, 11, 7, 2, 9, 2}, 26},
      {"OPEN G", 6, {2, 11, 7, 2, 7, 2}, 26},
      {"DADGAD", 6, {2, 9, 7, 2, 9, 2}, 26},
      {"7 STRINGS", 7, {4, 11, 7, 2, 9, 4, 11}, 26},
      {"BASS", 4, {7, 2, 9, 4}, 33},
      {"5 STRINGS BASS", 5, {7, 2, 9, 4, 11}, 34},
      {"UKULELE", 4, {9, 4, 0, 7}, 25},
      {"BARITONE UKULELE", 4, {4, 11, 7, 2}, 26},
      {"MANDOLIN", 4, {4, 9, 2, 7}, 26},
      {"BANJO", 5, {2, 11, 7, 2, 7}, 106},
      // clang-format on
  };
  TvlAppData data;
  data.folder = kShippedData;
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.name);
    MaterialRecord record;
    data.LoadMaterial(c.name, record);
    EXPECT_EQ(record.stringCount, c.strings);
    EXPECT_EQ(std::vector<int>(record.tuning.begin(), record.tuning.begin() + c.strings), c.tuning);
    EXPECT_EQ(record.program, c.program);
  }
}

// The program and string count of each shipped preset put its strings where the instrument
// sounds (MIDI notes, 40 = E2, 60 = middle C), string 1 first.
TEST(ShippedData, PresetsSoundInTheirInstrumentsRegisters) {
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"GUITER", {64, 59, 55, 50, 45, 40}},
      {"DROP D", {64, 59, 55, 50, 45, 38}},
      {"7 STRINGS", {64, 59, 55, 50, 45, 40, 35}},
      {"BASS", {43, 38, 33, 28}},
      {"6 STRINGS BASS", {48, 43, 38, 33, 28, 23}},
      {"UKULELE", {69, 64, 60, 67}},
      {"BARITONE UKULELE", {64, 59, 55, 50}},
      {"MANDOLIN", {76, 69, 62, 55}},
      {"BANJO", {62, 59, 55, 50, 67}},
  };
  TvlAppData data;
  data.folder = kShippedData;
  for (const auto& [name, notes] : cases) {
    SCOPED_TRACE(name);
    MaterialRecord record;
    data.LoadMaterial(name, record);
    const std::span<const std::int32_t> tuning(record.tuning.data(),
                                               static_cast<std::size_t>(record.stringCount));
    EXPECT_EQ(sound::OpenStringNotes(record.program, tuning), notes);
  }
}

// Every preset states its counts and its program in range, so none falls back silently.
TEST(ShippedData, EveryPresetStatesItsCountsAndOneIsHidden) {
  const std::string file = kShippedData + "/MATERIAL.INI";
  int visible = 0;
  int hidden = 0;
  const std::string names = profile::GetSectionNames(file, 4000);
  for (std::string_view name : profile::SplitListing(names)) {
    SCOPED_TRACE(std::string(name));
    (name.starts_with('#') ? hidden : visible) += 1;
    const int frets = profile::GetInt(file, name, "FLET", 0);
    const int strings = profile::GetInt(file, name, "LINE", 0);
    const int program = profile::GetInt(file, name, "PROGRAM", 0);
    EXPECT_TRUE(frets >= 12 && frets <= 24);
    EXPECT_TRUE(strings >= 1 && strings <= 12);
    EXPECT_TRUE(program >= 1 && program <= 128);
  }
  EXPECT_GE(visible, 12);
  EXPECT_EQ(hidden, 1);
}

}  // namespace
