// Root names, the chord library, instruments and settings, over real files in a folder of each
// test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/material.h"
#include "model/profile/profile_file.h"
#include "model/sound/note_events.h"
#include "records.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_model;

// A fresh folder per test, removed afterwards.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavlo-library-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data.folder = pattern;
  }
  void TearDown() override { fs::remove_all(data.folder); }

  void Write(const std::string& fileName, const std::string& bytes) const {
    std::ofstream(data.folder + "/" + fileName, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& fileName) const {
    std::ifstream in(data.folder + "/" + fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // A [VOICE] section of the given entry lines, as the chord file or under another file name.
  // A file rewritten behind the profile engine's back may be read from its parsed copy for a few
  // milliseconds, so the cases within one test each take a file of their own.
  void WriteVoice(const std::vector<std::string>& entries,
                  const std::string& fileName = "TAVLO.INI") const {
    std::string text = "[VOICE]\r\n";
    for (const std::string& entry : entries)
      text += entry + "\r\n";
    Write(fileName, text);
  }

  TvlAppData data;
};

TEST(RootNames, NameThePitchClassesFromC) {
  const std::vector<std::string_view> expected = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                  "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
  EXPECT_EQ(std::vector<std::string_view>(RootNames.begin(), RootNames.end()), expected);
}

// ---- Chord library ----

struct ChordExpectation {
  std::string name;
  std::map<int, int> tones;
};

struct LoadCase {
  const char* what;
  std::vector<std::string> entries;
  std::vector<ChordExpectation> chords;  // records 0.. in order, the next one the terminator
};

using ChordLoadTest = FolderTest;

TEST_F(ChordLoadTest, EntriesBecomeRecordsInFileOrder) {
  const std::string name39(39, 'x');
  const std::string name40(40, 'y');
  // Katakana A (0x83 0x41) ends a 39-byte name; hiragana A (0x82 0xA0) straddles bytes 39 and 40.
  const std::string wide39 = std::string(37, 'w') + "\x83\x41";
  const std::string wide40 = std::string(38, 'v') + "\x82\xA0";
  const std::vector<LoadCase> cases = {
      {"hidden entry gives no record",
       {"#hidden=1", "M=10005008"},
       {{"M", {{0, 1}, {4, 5}, {7, 8}}}}},
      {"digits are positions", {"x=10005008"}, {{"x", {{0, 1}, {4, 5}, {7, 8}}}}},
      {"upper-case base 36, lower-case and signs are no tone",
       {"x=aAZ-+ 9"},
       {{"x", {{1, 10}, {2, 35}, {6, 9}}}}},
      {"a value of 30 characters uses its first 24",
       {"x=" + std::string(23, '0') + "1ZZZZZZ"},
       {{"x", {{23, 1}}}}},
      {"empty value is a chord without tones", {"e=", "M=1"}, {{"e", {}}, {"M", {{0, 1}}}}},
      {"a name of 39 bytes is stored whole", {name39 + "=1"}, {{name39, {{0, 1}}}}},
      {"a 39-byte name ending in a double-byte character is stored whole",
       {wide39 + "=1"},
       {{wide39, {{0, 1}}}}},
      {"a name too long to store is left out, the next entry takes its index",
       {name40 + "=1", wide40 + "=1", "M=1"},
       {{"M", {{0, 1}}}}},
      {"an entry without = is no chord",
       {"M=1", "dangling", "m=1"},
       {{"M", {{0, 1}}}, {"m", {{0, 1}}}}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fileName = std::string(c.what) + ".INI";
    WriteVoice(c.entries, fileName);
    ChordLibrary library{};
    LoadChordLibrary(library, data.folder + "/" + fileName);
    ASSERT_EQ(ChordCount(library), c.chords.size());
    for (std::size_t i = 0; i < c.chords.size(); ++i) {
      EXPECT_EQ(Name(library[i]), c.chords[i].name);
      EXPECT_EQ(Tones(library[i]), c.chords[i].tones);
    }
    EXPECT_EQ(library[c.chords.size()].degree[0], 0);
  }
}

TEST_F(ChordLoadTest, MissingFileOrSectionGivesAnEmptyLibrary) {
  ChordLibrary library{};
  LoadChordLibrary(library, data.ChordFile());
  EXPECT_EQ(ChordCount(library), 0u);

  Write("NOTES.INI", "[NOTE]\r\nM=text\r\n");
  LoadChordLibrary(library, data.folder + "/NOTES.INI");
  EXPECT_EQ(ChordCount(library), 0u);
}

TEST_F(ChordLoadTest, EntryBeginningWithEqualsEndsTheOfferedChordsButIsHeld) {
  WriteVoice({"M=1", "=10005", "after=1000500800B"});
  LoadChordLibrary(data.chordLibrary, data.ChordFile());
  EXPECT_EQ(Name(data.chordLibrary[0]), "M");
  EXPECT_EQ(Name(data.chordLibrary[1]), "");
  EXPECT_EQ(Name(data.chordLibrary[2]), "after");
  EXPECT_EQ(Tones(data.chordLibrary[2]), (std::map<int, int>{{0, 1}, {4, 5}, {7, 8}, {10, 11}}));
  EXPECT_EQ(Name(data.chordLibrary[3]), "");

  EXPECT_EQ(OfferedChordCount(data.chordLibrary), 1u);
}

// The listing is cut at 4000 bytes. Cut inside a name, that entry is incomplete and makes no
// chord; cut inside a value, the chord still gets the whole value. The whole entries before it
// keep their full values.
TEST_F(ChordLoadTest, ListingCutAtItsLimitDropsACutNameAndKeepsACutValue) {
  const std::string fullValue = "1004000800B000F000000000";
  const std::map<int, int> fullTones = {{0, 1}, {3, 4}, {7, 8}, {10, 11}, {14, 15}};
  const struct {
    const char* what;
    std::string cutEntry;  // its "=" at the limit's far side, or just before it
    bool makesAChord;
  } cases[] = {
      {"cut inside the name", std::string(39, 'z') + "=1", false},
      {"cut inside the value", "cut=" + fullValue, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> entries;
    std::size_t listed = 0;
    while (listed < 3980) {  // entries of 30 bytes in the listing, NUL included
      char name[8];
      std::snprintf(name, sizeof name, "c%03zu", entries.size());
      entries.push_back(std::string(name) + "=" + fullValue);
      listed += entries.back().size() + 1;
    }
    const std::size_t whole = entries.size();
    entries.push_back(c.cutEntry);
    entries.push_back("beyond=1");
    WriteVoice(entries);
    const std::string listing = profile::GetSection(data.ChordFile(), kVoiceSection, 4000);
    const std::vector<std::string_view> listedEntries = profile::SplitListing(listing);
    ASSERT_EQ(listedEntries.size(), whole + 1);
    ASSERT_EQ(listedEntries.back().find('=') != std::string_view::npos, c.makesAChord);
    ASSERT_LT(listedEntries.back().size(), c.cutEntry.size());

    LoadChordLibrary(data.chordLibrary, data.ChordFile());
    ASSERT_EQ(ChordCount(data.chordLibrary), whole + (c.makesAChord ? 1 : 0));
    EXPECT_EQ(Tones(data.chordLibrary[whole - 1]), fullTones);
    if (c.makesAChord) {
      EXPECT_EQ(Name(data.chordLibrary[whole]), "cut");
      EXPECT_EQ(Tones(data.chordLibrary[whole]), fullTones);
    }
  }
}

TEST_F(ChordLoadTest, MoreThan254EntriesStopAt254) {
  std::vector<std::string> entries;
  entries.reserve(300);
  for (int i = 0; i < 300; ++i)
    entries.push_back(std::string("c").append(std::to_string(i)).append("=1"));
  WriteVoice(entries);
  ChordLibrary library{};
  LoadChordLibrary(library, data.ChordFile());
  ASSERT_EQ(ChordCount(library), 254u);
  EXPECT_EQ(Name(library[253]), "c253");
  EXPECT_EQ(library[254].degree[0], 0);
}

// ---- Instruments ----

struct MaterialCase {
  const char* section;
  const char* keys;
  int strings;
  int frets;
  std::array<int, 12> tuning;
  int program;  // General MIDI, 1 to 128
};

using MaterialTest = FolderTest;

TEST_F(MaterialTest, PresetsLoadWithRangeChecksAndFallbacks) {
  const std::vector<MaterialCase> cases = {
      {"LINE0", "LINE=0\r\nFLET=24\r\n", 6, 24, {}, 26},
      {"LINE13", "LINE=13\r\nFLET=25\r\n", 6, 15, {}, 26},
      {"LINE12", "LINE=12\r\nFLET=1\r\n", 12, 1, {}, 26},
      {"FLET0", "LINE=1\r\nFLET=0\r\n", 1, 15, {}, 107},
      {"TUNE-1", "TUNE05=-1\r\n", 6, 15, {}, 26},
      {"TUNE12", "TUNE05=12\r\n", 6, 15, {}, 26},
      {"TUNE11", "TUNE05=11\r\n", 6, 15, {0, 0, 0, 0, 11}, 26},
      {"FOUR",
       "LINE=4\r\nFLET=20\r\nTUNE01=7\r\nTUNE02=2\r\nTUNE03=9\r\nTUNE04=4\r\n"
       "TUNE06=3\r\nTUNE12=1\r\n",
       4,
       20,
       {7, 2, 9, 4, 0, 3, 0, 0, 0, 0, 0, 1},
       34},
      {"FIVE", "LINE=5\r\n", 5, 15, {}, 106},
      {"PROGRAM106", "PROGRAM=106\r\n", 6, 15, {}, 106},
      {"PROGRAM1", "LINE=4\r\nPROGRAM=1\r\n", 4, 15, {}, 1},
      {"PROGRAM128", "PROGRAM=128\r\n", 6, 15, {}, 128},
      {"PROGRAM0", "LINE=4\r\nPROGRAM=0\r\n", 4, 15, {}, 34},
      {"PROGRAM129", "LINE=2\r\nPROGRAM=129\r\n", 2, 15, {}, 107},
      {"PROGRAM-1", "PROGRAM=-1\r\n", 6, 15, {}, 26},
      {"no such section", "", 6, 15, {}, 26},
  };
  std::string file;
  for (const MaterialCase& c : cases) {
    if (*c.keys != '\0')
      file += std::string("[") + c.section + "]\r\n" + c.keys;
  }
  Write("MATERIAL.INI", file);
  for (const MaterialCase& c : cases) {
    SCOPED_TRACE(c.section);
    MaterialRecord record;
    data.LoadMaterial(c.section, record);
    EXPECT_EQ(record.name, c.section);
    EXPECT_EQ(record.stringCount, c.strings);
    EXPECT_EQ(record.fretCount, c.frets);
    EXPECT_EQ(record.tuning, c.tuning);
    EXPECT_EQ(record.program, c.program);
  }
}

// ---- Settings ----

using SettingsTest = FolderTest;

const char kTwoPresets[] =
    "[GUITER]\r\nFLET=22\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\n"
    "[\x83\x78\x81\x5b\x83\x58 4]\r\nFLET=20\r\nLINE=4\r\nTUNE01=7\r\nTUNE02=2\r\nTUNE03=9\r\n"
    "TUNE04=4\r\n";
const char kBassName[] = "\x83\x78\x81\x5b\x83\x58 4";  // "bass 4" in katakana

TEST_F(SettingsTest, WithoutSettingsFileLoadsGuiterAndPointModeZero) {
  Write("MATERIAL.INI", kTwoPresets);
  WriteVoice({"M=10005008"});
  data.pointMode = 2;
  data.ExchangeSettings(true);
  EXPECT_EQ(Name(data.chordLibrary[0]), "M");
  EXPECT_EQ(data.material.name, "GUITER");
  EXPECT_EQ(data.material.fretCount, 22);
  EXPECT_EQ(data.material.tuning[5], 4);
  EXPECT_EQ(data.pointMode, 0);
}

TEST_F(SettingsTest, PointModeIsTakenAsReadAndWrittenBack) {
  Write("APP.INI", "[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=7\r\n");
  data.ExchangeSettings(true);
  EXPECT_EQ(data.pointMode, 7);
  data.ExchangeSettings(false);
  EXPECT_EQ(profile::GetString(data.AppFile(), "DEFAULT", "VIEWMODE", "", 254), "7");
}

// An instrument set by hand in the instrument dialog comes back at the next start under its
// preset's name; the preset left unchanged keeps following the material file.
TEST_F(SettingsTest, HandSetInstrumentComesBackAndAnUnchangedPresetFollowsTheFile) {
  Write("MATERIAL.INI", kTwoPresets);
  data.LoadMaterial(kBassName, data.material);
  data.material.tuning[0] = 5;  // changed by hand in the instrument dialog
  data.material.stringCount = 5;
  data.pointMode = 1;
  data.ExchangeSettings(false);
  const std::string saved = Read("APP.INI");
  EXPECT_LT(saved.find("MATERIAL="), saved.find("VIEWMODE="));
  EXPECT_EQ(profile::GetString(data.AppFile(), "DEFAULT", "HANDSET", "", 256),
            "5,20,5,2,9,4,0,0,0,0,0,0,0,0");

  TvlAppData next;
  next.folder = data.folder;
  next.ExchangeSettings(true);
  EXPECT_EQ(next.material.name, kBassName);
  EXPECT_EQ(next.material.stringCount, 5);
  EXPECT_EQ(next.material.fretCount, 20);
  EXPECT_EQ(next.material.tuning, data.material.tuning);
  EXPECT_EQ(next.pointMode, 1);

  // Back to the preset as it stands: the hand-set instrument is no more, and a change of the
  // material file shows at the start after.
  next.LoadMaterial(kBassName, next.material);
  next.ExchangeSettings(false);
  EXPECT_EQ(profile::GetString(next.AppFile(), "DEFAULT", "HANDSET", "<none>", 256), "");
  Write("MATERIAL.INI", "[\x83\x78\x81\x5b\x83\x58 4]\r\nFLET=19\r\nLINE=4\r\nTUNE01=7\r\n");
  TvlAppData third;
  third.folder = data.folder;
  third.ExchangeSettings(true);
  EXPECT_EQ(third.material.stringCount, 4);
  EXPECT_EQ(third.material.fretCount, 19);
  EXPECT_EQ(third.material.tuning[0], 7);
}

// A settings file written before instruments could be kept, or on Windows, has no hand-set
// instrument: it loads the preset, and saving an unchanged preset adds nothing to it.
TEST_F(SettingsTest, OldSettingsFileLoadsThePresetAndGetsNoNewKey) {
  Write("MATERIAL.INI", kTwoPresets);
  const std::string old = "[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=2\r\n";
  Write("APP.INI", old);
  data.ExchangeSettings(true);
  EXPECT_EQ(data.material.fretCount, 22);
  EXPECT_EQ(data.material.stringCount, 6);
  EXPECT_EQ(data.material.tuning[0], 4);
  data.ExchangeSettings(false);
  EXPECT_EQ(Read("APP.INI"), old);
}

// A hand-set instrument that is not whole and in range is not taken: the preset loads.
TEST_F(SettingsTest, InvalidHandSetInstrumentLoadsThePreset) {
  Write("MATERIAL.INI", kTwoPresets);
  const char* const cases[] = {
      "",                                 // emptied
      "garbage",                          //
      "7,22",                             // tunings missing
      "7,22,4,11,7,2,9,4,0,0,0,0,0",      // one tuning missing
      "7,22,4,11,7,2,9,4,0,0,0,0,0,0,0",  // one too many
      "0,22,4,11,7,2,9,4,0,0,0,0,0,0",    // strings out of range
      "13,22,4,11,7,2,9,4,0,0,0,0,0,0",   //
      "7,0,4,11,7,2,9,4,0,0,0,0,0,0",     // frets out of range
      "7,25,4,11,7,2,9,4,0,0,0,0,0,0",    //
      "7,22,4,11,7,2,9,4,12,0,0,0,0,0",   // a tuning out of range
      "7,22,4,11,7,2,9,4,-1,0,0,0,0,0",   //
      "7,22,4,11,7,2,9,4,0,0,0,0,0,x",    // not a number
      "7,22,4,11,7,2,9,4,0,0,0,0,0,0,",   // a trailing comma
      "7,22,4,11,7,2,9,4,,0,0,0,0,0",     // an empty field
      "7, 22,4,11,7,2,9,4,0,0,0,0,0,0",   // a blank inside
      "99999999999,22,4,11,7,2,9,4,0,0,0,0,0,0",
  };
  const std::string base = data.folder;
  int n = 0;
  const auto caseFolder = [&] {
    // A file of its own per case: a file rewritten at once may be read from its parsed copy.
    data.folder = base;
    data.folder.append("/case").append(std::to_string(n++));
    fs::create_directory(data.folder);
  };
  for (const char* value : cases) {
    SCOPED_TRACE(value);
    caseFolder();
    Write("MATERIAL.INI", kTwoPresets);
    Write("APP.INI", std::string("[DEFAULT]\r\nMATERIAL=GUITER\r\nHANDSET=") + value + "\r\n");
    data.ExchangeSettings(true);
    EXPECT_EQ(data.material.stringCount, 6);
    EXPECT_EQ(data.material.fretCount, 22);
    EXPECT_EQ(data.material.tuning[0], 4);
    EXPECT_EQ(data.material.tuning[6], 0);
  }
  // The same values whole and in range are taken.
  caseFolder();
  Write("MATERIAL.INI", kTwoPresets);
  Write("APP.INI", "[DEFAULT]\r\nMATERIAL=GUITER\r\nHANDSET=12,24,4,11,7,2,9,4,11,7,2,9,4,11\r\n");
  data.ExchangeSettings(true);
  EXPECT_EQ(data.material.name, "GUITER");
  EXPECT_EQ(data.material.stringCount, 12);
  EXPECT_EQ(data.material.fretCount, 24);
  EXPECT_EQ(data.material.tuning[11], 11);
  data.folder = base;
}

// A name longer than the settings read holds is cut; the cut must not leave half a double-byte
// character behind.
// A preset name longer than a classic 254-byte read comes back whole, so the saved instrument is
// found again; a name cut at the read's far larger limit still ends on a whole character.
TEST_F(SettingsTest, LongNameComesBackWholeAndACutOneEndsOnAWholeCharacter) {
  const std::string longName = std::string(300, 'n') + "\x83\x41";
  Write("APP.INI", "[DEFAULT]\r\nMATERIAL=" + longName + "\r\n");
  data.ExchangeSettings(true);
  EXPECT_EQ(data.material.name, longName);

  const std::string hugeName = std::string(4094, 'n') + "\x83\x41";
  Write("APP.INI", "[DEFAULT]\r\nMATERIAL=" + hugeName + "\r\n");
  data.ExchangeSettings(true);
  EXPECT_EQ(data.material.name, std::string(4094, 'n'));
}

}  // namespace
