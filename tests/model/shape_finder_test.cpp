// The shape finder: known fingerings on real instruments, and the playing rules over the shipped
// library and presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <string>
#include <vector>

#include "model/chord_library.h"
#include "model/material.h"
#include "model/profile/profile_file.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"
#include "records.h"

#include "shape_cases.h"

using namespace shapes;
using namespace testing_model;

namespace {

std::vector<std::string> FirstFrets(const std::vector<ChordShape>& found, std::size_t count) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < std::min(count, found.size()); ++i)
    texts.push_back(FretsText(found[i]));
  return texts;
}

struct KnownShape {
  const char* chord;
  const MaterialRecord* instrument;
  int root;
  IntervalSet intervals;
  const char* frets;
  const char* fingers;  // nullptr: fingering not checked
  std::size_t within = 3;
};

TEST(FindShapes, KnownShapesAreAmongTheFirstThree) {
  const KnownShape table[] = {
      {"C", &kGuitar, 0, kMajor, "x32010", "-32-1-"},
      {"G", &kGuitar, 7, kMajor, "320003", "21---3"},
      {"D", &kGuitar, 2, kMajor, "xx0232", "---132"},
      {"A", &kGuitar, 9, kMajor, "x02220", "--123-"},
      {"E", &kGuitar, 4, kMajor, "022100", "-231--"},
      {"Am", &kGuitar, 9, kMinor, "x02210", "--231-"},
      {"Em", &kGuitar, 4, kMinor, "022000", "-12---"},
      {"Dm", &kGuitar, 2, kMinor, "xx0231", "---231"},
      {"F", &kGuitar, 5, kMajor, "133211", "134211"},
      {"B7", &kGuitar, 11, kSeventh, "x21202", "-213-4"},
      {"E7", &kGuitar, 4, kSeventh, "020100", "-2-1--"},
      {"A7", &kGuitar, 9, kSeventh, "x02020", "--1-2-"},
      {"Cmaj7", &kGuitar, 0, kMajorSeventh, "x32000", "-21---"},
      {"ukulele C", &kUkulele, 0, kMajor, "0003", nullptr},
      {"ukulele G", &kUkulele, 7, kMajor, "0232", "-132"},
      {"ukulele Am", &kUkulele, 9, kMinor, "2000", nullptr},
      {"ukulele F", &kUkulele, 5, kMajor, "2010", "2-1-"},
      // Low B below a standard guitar: open B is the fifth, not the root, so it is muted and the
      // guitar's E shape follows; four fingers on the four strings of fret 2 of the 12-string
      // (strings 11, 10, 5 and 4, lower string lower finger), every other string open.
      {"7-string E", &kSevenString, 4, kMajor, "x022100", "--231--", 1},
      {"12-string Em", &kTwelveString, 4, kMinor, "022000022000", "-12----34---", 1},
  };
  for (const KnownShape& known : table) {
    const std::vector<ChordShape> found =
        FindShapes(known.root, known.intervals, *known.instrument);
    const std::vector<std::string> first = FirstFrets(found, known.within);
    const auto at = std::find(first.begin(), first.end(), known.frets);
    ASSERT_NE(at, first.end()) << known.chord << " first: " << ::testing::PrintToString(first);
    if (known.fingers) {
      EXPECT_EQ(FingersText(found[static_cast<std::size_t>(at - first.begin())]), known.fingers)
          << known.chord;
    }
  }
}

TEST(FindShapes, OptionsWidenWhatIsPlayable) {
  // Any bass: the 7-string's open B may carry the E chord, which puts the all-strings shape first
  // among those that reach fret 2.
  ShapeOptions anyBass;
  anyBass.anyBass = true;
  const std::vector<ChordShape> inversions = FindShapes(4, kMajor, kSevenString, anyBass);
  EXPECT_EQ(FretsText(inversions.at(1)), "0022100");
  EXPECT_EQ(FretsText(inversions.at(2)), "x022100");

  // C7 without its fifth: x3231x lacks G, which only the option allows; on the ukulele x001.
  const auto has = [](const std::vector<ChordShape>& found, const char* frets) {
    return std::any_of(found.begin(), found.end(),
                       [&](const ChordShape& s) { return FretsText(s) == frets; });
  };
  ShapeOptions noFifth;
  noFifth.omitFifth = true;
  EXPECT_FALSE(has(FindShapes(0, kSeventh, kGuitar), "x3231x"));
  EXPECT_TRUE(has(FindShapes(0, kSeventh, kGuitar, noFifth), "x3231x"));
  EXPECT_FALSE(has(FindShapes(0, kSeventh, kUkulele), "x001"));
  EXPECT_TRUE(has(FindShapes(0, kSeventh, kUkulele, noFifth), "x001"));
  // A triad keeps its fifth whatever the option says.
  EXPECT_FALSE(has(FindShapes(0, kMajor, kUkulele, noFifth), "x003"));

  // Inner mutes: G with string 5 muted under the bass.
  ShapeOptions innerMutes;
  innerMutes.innerMutes = true;
  EXPECT_FALSE(has(FindShapes(7, kMajor, kGuitar), "3x0003"));
  EXPECT_TRUE(has(FindShapes(7, kMajor, kGuitar, innerMutes), "3x0003"));

  // Span: frets 3 to 7 are a stretch of five.
  EXPECT_FALSE(has(FindShapes(7, kMajor, kGuitar, {4, false, false, true}), "3x0007"));
  EXPECT_TRUE(has(FindShapes(7, kMajor, kGuitar, {5, false, false, true}), "3x0007"));
  // Spans outside 3 to 6 are taken as the nearest.
  EXPECT_EQ(FindShapes(7, kMajor, kGuitar, {1, false, false, false}),
            FindShapes(7, kMajor, kGuitar, {3, false, false, false}));
  EXPECT_EQ(FindShapes(7, kMajor, kGuitar, {9, false, false, false}),
            FindShapes(7, kMajor, kGuitar, {6, false, false, false}));
}

TEST(FindShapes, EdgeInstruments) {
  // No chord tones: nothing to play.
  EXPECT_TRUE(FindShapes(0, 0, kGuitar).empty());
  // One and two strings sound what they have: every shape sounds all its strings.
  for (const int strings : {1, 2}) {
    const MaterialRecord narrow =
        Instrument(std::vector<int>(static_cast<std::size_t>(strings), 0));
    const IntervalSet intervals = strings == 1 ? Intervals({0}) : Intervals({0, 7});
    const std::vector<ChordShape> found = FindShapes(0, intervals, narrow);
    ASSERT_FALSE(found.empty()) << strings;
    for (const ChordShape& shape : found) {
      for (int s = 0; s < strings; ++s)
        EXPECT_TRUE(shape.Sounds(s)) << FretsText(shape);
    }
  }
  // A single fret position: only open strings; E minor then has G in the bass.
  EXPECT_TRUE(FindShapes(4, kMinor, Instrument({4, 11, 7, 2, 9, 4}, 1)).empty());
  ShapeOptions anyBass;
  anyBass.anyBass = true;
  const std::vector<ChordShape> nut =
      FindShapes(4, kMinor, Instrument({4, 11, 7, 2, 9, 4}, 1), anyBass);
  ASSERT_EQ(nut.size(), 1u);
  EXPECT_EQ(FretsText(nut[0]), "xxx000");
}

// The shipped chord types, read by the program's own loader, up to the terminator.
std::vector<ChordRecord> ShippedLibrary() {
  ChordLibrary library{};
  LoadChordLibrary(library, kShippedData + "/TAVLO.INI");
  std::vector<ChordRecord> records;
  for (std::size_t i = 0; i < library.size() && library[i].name[0] != '\0'; ++i)
    records.push_back(library[i]);
  return records;
}

// Every shipped preset, the hidden ones too.
std::vector<MaterialRecord> ShippedPresets() {
  const std::string file = kShippedData + "/MATERIAL.INI";
  const std::string listing = profile::GetSectionNames(file, 1 << 16);
  std::vector<MaterialRecord> presets;
  for (std::string_view name : profile::SplitListing(listing))
    LoadMaterial(file, name, presets.emplace_back());
  return presets;
}

// The first playing rule the shape breaks, or nothing.
std::string Broken(const ChordShape& shape, int root, IntervalSet intervals,
                   const MaterialRecord& instrument, const ShapeOptions& options) {
  const int strings = instrument.stringCount;
  if (shape.stringCount != strings)
    return "string count";
  PitchClassSet sounding = 0;
  int lowest = 99, highest = 0, count = 0, bass = -1, first = -1, last = -1;
  std::set<int> fingers;
  for (int s = strings - 1; s >= 0; --s) {
    const int fret = shape.frets[static_cast<std::size_t>(s)];
    const int finger = shape.fingers[static_cast<std::size_t>(s)];
    if (fret < kMuted || fret >= instrument.fretCount)
      return "fret off the board";
    if ((fret > kOpen) != (finger != kNoFinger) || finger < 0 || finger > kFingers)
      return "finger on an unfretted string, or none on a fretted one";
    if (fret == kMuted)
      continue;
    const int pitch = (instrument.tuning[static_cast<std::size_t>(s)] + fret) % 12;
    sounding |= static_cast<PitchClassSet>(1u << pitch);
    bass = bass < 0 ? pitch : bass;
    first = first < 0 ? s : first;
    last = s;
    ++count;
    if (fret > kOpen) {
      lowest = std::min(lowest, fret);
      highest = std::max(highest, fret);
      fingers.insert(finger);
    }
  }
  const PitchClassSet tones = TonesOf(root, intervals);
  const PitchClassSet fifth = static_cast<PitchClassSet>(1u << ((root + 7) % 12));
  const bool mayLackFifth = options.omitFifth && std::popcount(intervals) >= 4;
  const PitchClassSet required = mayLackFifth ? tones & ~fifth : tones;
  if ((sounding & ~tones) != 0)
    return "sounds a pitch that is no chord tone";
  if ((required & ~sounding) != 0)
    return "a chord tone is missing";
  if (count < std::min(3, strings))
    return "too few strings";
  if (strings >= 5 && !options.anyBass && bass != root % 12)
    return "root not in the bass";
  for (int s = last; s <= first && !options.innerMutes; ++s) {
    if (!shape.Sounds(s))
      return "muted string inside";
  }
  if (highest > 0 && highest - lowest + 1 > options.span)
    return "span";
  if (fingers.size() > static_cast<std::size_t>(kFingers))
    return "more than four fingers";
  for (int a = 0; a < strings; ++a) {
    for (int b = 0; b < strings; ++b) {
      const int fa = shape.frets[static_cast<std::size_t>(a)];
      const int fb = shape.frets[static_cast<std::size_t>(b)];
      const int ga = shape.fingers[static_cast<std::size_t>(a)];
      const int gb = shape.fingers[static_cast<std::size_t>(b)];
      if (fa > 0 && fb > 0 && ga > gb && fa < fb)
        return "fingers cross";
      if (a != b && fa > 0 && ga == gb && (ga != 1 || !shape.HasBarre()))
        return "one finger on two strings without a barre";
    }
  }
  if (shape.HasBarre()) {
    if (shape.barre.fret != lowest || shape.barre.firstString >= shape.barre.lastString)
      return "barre off the lowest fret";
    for (int s = shape.barre.firstString; s <= shape.barre.lastString; ++s) {
      if (shape.frets[static_cast<std::size_t>(s)] <= kOpen)
        return "barre over an unfretted string";
      if (shape.frets[static_cast<std::size_t>(s)] == lowest &&
          shape.fingers[static_cast<std::size_t>(s)] != 1)
        return "barre string without finger 1";
    }
  }
  return {};
}

// Ranked by a total order, so a shape found twice would sit next to itself.
void ExpectPlayable(const std::vector<ChordShape>& found, int root, IntervalSet intervals,
                    const MaterialRecord& instrument, const ShapeOptions& options,
                    const std::string& what) {
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::string broken = Broken(found[i], root, intervals, instrument, options);
    ASSERT_EQ(broken, "") << what << ' ' << FretsText(found[i]) << ' ' << FingersText(found[i]);
    if (i > 0) {
      ASSERT_NE(found[i].frets, found[i - 1].frets) << what << " twice: " << FretsText(found[i]);
      ASSERT_FALSE(RanksBefore(found[i], found[i - 1]))
          << what << ' ' << FretsText(found[i]) << " after " << FretsText(found[i - 1]);
    }
  }
}

TEST(FindShapes, NoShapeOfTheShippedLibraryBreaksTheRules) {
  const std::vector<ChordRecord> library = ShippedLibrary();
  const std::vector<MaterialRecord> presets = ShippedPresets();
  ASSERT_GE(library.size(), 50u);
  ASSERT_GE(presets.size(), 10u);
  std::size_t shapeCount = 0;
  for (const MaterialRecord& preset : presets) {
    for (const ChordRecord& chord : library) {
      const IntervalSet intervals = FoldIntervals(chord.degree);
      for (int root = 0; root < 12; ++root) {
        const std::vector<ChordShape> found = FindShapes(root, intervals, preset);
        ExpectPlayable(found, root, intervals, preset, {}, preset.name + ' ' + chord.name);
        shapeCount += found.size();
      }
    }
  }
  EXPECT_GT(shapeCount, 0u);
}

TEST(FindShapes, NoShapeBreaksTheRulesWithEveryOptionOn) {
  const std::vector<ChordRecord> library = ShippedLibrary();
  // Twelve strings with every option on give over a million shapes a chord, too many for a test
  // run; the default rules cover them above.
  const ShapeOptions options{6, true, true, true};
  for (const MaterialRecord& preset : ShippedPresets()) {
    if (preset.stringCount > 7)
      continue;
    for (const ChordRecord& chord : library) {
      const IntervalSet intervals = FoldIntervals(chord.degree);
      const int root = static_cast<int>(std::strlen(chord.name)) % 12;  // a root for each type
      ExpectPlayable(FindShapes(root, intervals, preset, options), root, intervals, preset, options,
                     preset.name + ' ' + chord.name);
    }
  }
}

TEST(FoldIntervals, BothOctavesMeetInOne) {
  ChordRecord ninth{};
  ninth.degree[0] = 1;
  ninth.degree[4] = 5;
  ninth.degree[14] = 15;  // the ninth, an octave above the second
  ninth.degree[16] = 17;  // the tenth, the same pitch class as the third
  EXPECT_EQ(FoldIntervals(ninth.degree), Intervals({0, 2, 4}));
  EXPECT_EQ(TonesOf(11, Intervals({0, 4, 7})), Intervals({11, 3, 6}));
}

}  // namespace
