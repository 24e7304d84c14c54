// The synthesizer with the small General MIDI soundfont: what a play sounds (the pitches of the
// chord and no others), when each note starts, that the same play always sounds the same, the
// WAV file, the live path through the queue, and plays that cannot sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/offline.h"
#include "audio/player.h"
#include "audio/soundfont.h"
#include "audio/synth.h"
#include "model/sound/note_events.h"

namespace {

using sound::NoteEvent;
using sound::Stroke;

constexpr double kRate = audio::kSampleRate;

std::vector<std::int32_t> Degrees(std::initializer_list<int> semitones) {
  std::vector<std::int32_t> degree(24, 0);
  for (int k : semitones)
    degree[static_cast<std::size_t>(k)] = k + 1;
  return degree;
}

audio::Rendering Render(int program, const std::vector<NoteEvent>& notes) {
  audio::Rendering rendering = audio::RenderOffline(program, notes, audio::kSmallSoundFont);
  EXPECT_EQ(rendering.problem, audio::Problem::kNone);
  return rendering;
}

std::vector<double> Mono(const audio::Rendering& rendering) {
  std::vector<double> mono(rendering.left.size());
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] = 0.5 * (double{rendering.left[i]} + double{rendering.right[i]});
  return mono;
}

double Frequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Power at one frequency over a stretch of samples, in dB. The four-term Blackman-Harris window
// keeps a strong note from leaking into a pitch a semitone away, even among the low notes of a
// bass, where a semitone is under 3 Hz.
double GoertzelDb(const std::vector<double>& samples, std::size_t first, std::size_t count,
                  double frequency) {
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / kRate);
  double previous = 0;
  double beforePrevious = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x =
        2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count - 1);
    const double window =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    const double current = window * samples[first + i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  const double power = previous * previous + beforePrevious * beforePrevious -
                       coefficient * previous * beforePrevious;
  return 10.0 * std::log10(power + 1e-30);
}

struct PitchCase {
  const char* name;
  int program;
  std::vector<std::int32_t> tuning;  // string 1 first
  int root;
  std::vector<std::int32_t> degrees;
  std::vector<int> frets;  // a shape; empty: the chord tones from the root
  Stroke stroke;
};

// Each sounding note's fundamental stands 40 dB above every pitch outside the chord between the
// lowest and the highest note, measured over 1.6 s from 200 ms after the last note's attack.
TEST(Rendering, SoundsTheChordsPitchesAndNoOthers) {
  const std::vector<std::int32_t> guitar = {4, 11, 7, 2, 9, 4};
  const std::vector<std::int32_t> bass = {7, 2, 9, 4};
  const std::vector<std::int32_t> ukulele = {9, 4, 0, 7};
  const std::vector<std::int32_t> mandolin = {4, 9, 2, 7};
  const std::vector<std::int32_t> banjo = {2, 11, 7, 2, 7};
  const std::vector<PitchCase> cases = {
      {"C on steel guitar", 26, guitar, 0, Degrees({0, 4, 7}), {}, Stroke::kLowToHigh},
      {"Am7 on nylon guitar", 25, guitar, 9, Degrees({0, 3, 7, 10}), {}, Stroke::kBlock},
      {"open C shape strummed",
       26,
       guitar,
       0,
       Degrees({0, 4, 7}),
       {0, 1, 0, 2, 3, -1},
       Stroke::kLowToHigh},
      {"open E shape high to low",
       25,
       guitar,
       4,
       Degrees({0, 4, 7}),
       {0, 0, 1, 2, 2, 0},
       Stroke::kHighToLow},
      {"G on bass", 33, bass, 7, Degrees({0, 4, 7}), {}, Stroke::kLowToHigh},
      {"F on electric bass", 34, bass, 5, Degrees({0, 4, 7}), {}, Stroke::kBlock},
      {"C shape on ukulele", 25, ukulele, 0, Degrees({0, 4, 7}), {3, 0, 0, 0}, Stroke::kLowToHigh},
      {"D7 on mandolin", 26, mandolin, 2, Degrees({0, 4, 7, 10}), {}, Stroke::kLowToHigh},
      {"open G on banjo", 106, banjo, 7, Degrees({0, 4, 7}), {0, 0, 0, 0, 0}, Stroke::kLowToHigh},
      {"Bdim on shamisen", 107, {0, 5, 0}, 11, Degrees({0, 3, 6}), {}, Stroke::kBlock},
  };
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> open = sound::OpenStringNotes(c.program, c.tuning);
    const std::vector<NoteEvent> notes =
        c.frets.empty() ? sound::ChordToneNotes(c.root, c.degrees, open, c.stroke)
                        : sound::ShapeNotes(open, c.frets, c.stroke);
    ASSERT_FALSE(notes.empty());
    const std::vector<double> samples = Mono(Render(c.program, notes));
    int lastStart = 0;
    int lowest = 127;
    int highest = 0;
    for (const NoteEvent& note : notes) {
      lastStart = std::max(lastStart, note.startMs);
      lowest = std::min(lowest, note.note);
      highest = std::max(highest, note.note);
    }
    const auto first = static_cast<std::size_t>((lastStart + 200) * kRate / 1000);
    const auto count = static_cast<std::size_t>(1.6 * kRate);
    ASSERT_LE(first + count, samples.size());
    double weakest = 1e9;
    for (const NoteEvent& note : notes)
      weakest = std::min(weakest, GoertzelDb(samples, first, count, Frequency(note.note)));
    bool inChord[12] = {};
    for (std::size_t k = 0; k < c.degrees.size(); ++k)
      inChord[(static_cast<std::size_t>(c.root) + k) % 12] |= c.degrees[k] != 0;
    for (int probe = lowest; probe <= highest; ++probe) {
      if (inChord[probe % 12])
        continue;
      const double level = GoertzelDb(samples, first, count, Frequency(probe));
      EXPECT_GE(weakest - level, 40.0) << "note " << probe;
    }
  }
}

// The first sample at which a rendering with the note differs from one without it.
std::size_t OnsetOf(const std::vector<NoteEvent>& notes, std::size_t which, int program) {
  std::vector<NoteEvent> without = notes;
  without.erase(without.begin() + static_cast<std::ptrdiff_t>(which));
  const audio::Rendering with = Render(program, notes);
  const audio::Rendering less = Render(program, without);
  for (std::size_t i = 0; i < std::min(with.left.size(), less.left.size()); ++i) {
    if (std::abs(with.left[i] - less.left[i]) > 1e-6F ||
        std::abs(with.right[i] - less.right[i]) > 1e-6F)
      return i;
  }
  return with.left.size();
}

// Each note of a strum begins in string order, the set spacing after the one before; a block's
// notes begin together. A note begins within 2 ms of its time: the synthesizer starts notes on
// its 64-sample steps, and a voice's first sample may be silent.
TEST(Rendering, StrumsStartEachStringAtItsTime) {
  const std::vector<int> open =
      sound::OpenStringNotes(26, std::vector<std::int32_t>{4, 11, 7, 2, 9, 4});
  const std::vector<int> cShape = {0, 1, 0, 2, 3, sound::kMuted};
  for (const Stroke stroke : {Stroke::kLowToHigh, Stroke::kHighToLow, Stroke::kBlock}) {
    SCOPED_TRACE(static_cast<int>(stroke));
    const std::vector<NoteEvent> notes = sound::ShapeNotes(open, cShape, stroke);
    ASSERT_EQ(notes.size(), 5u);
    std::vector<double> onsetsMs;
    for (std::size_t k = 0; k < notes.size(); ++k)
      onsetsMs.push_back(1000.0 * static_cast<double>(OnsetOf(notes, k, 26)) / kRate);
    const std::vector<int> lowToHigh = {5, 4, 3, 2, 1};
    for (std::size_t k = 0; k < notes.size(); ++k) {
      const int string = stroke == Stroke::kHighToLow ? static_cast<int>(k) + 1 : lowToHigh[k];
      EXPECT_EQ(notes[k].string, string);
      const double due = stroke == Stroke::kBlock ? 0.0 : 30.0 * static_cast<double>(k);
      EXPECT_GE(onsetsMs[k], due - 0.05) << "string " << string;
      EXPECT_LE(onsetsMs[k], due + 2.0) << "string " << string;
    }
  }
}

TEST(Rendering, SamePlaySoundsTheSameEveryTime) {
  const std::vector<NoteEvent> notes = sound::ChordToneNotes(
      0, Degrees({0, 4, 7}), std::vector<int>{64, 59, 55, 50, 45, 40}, Stroke::kLowToHigh);
  const std::vector<std::int16_t> first = audio::ToPcm16(Render(26, notes));
  EXPECT_EQ(audio::ToPcm16(Render(26, notes)), first);
  EXPECT_NE(audio::ToPcm16(Render(25, notes)), first);
  EXPECT_EQ(first.size(), 2u * static_cast<std::size_t>((60 + 2000 + 1000) * kRate / 1000));
  EXPECT_NE(*std::max_element(first.begin(), first.end()), 0);
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tavlo_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Path(const char* name) const { return (folder / name).string(); }
  std::filesystem::path folder;
};

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

using WavFile = TempFolder;

TEST_F(WavFile, HoldsSixteenBitStereoAtFortyFourKilohertz) {
  const audio::Rendering rendering = Render(26, sound::PositionNote(std::vector<int>{64}, 1, 0));
  const std::string path = Path("note.wav");
  ASSERT_TRUE(audio::WriteWav(path, rendering));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::int16_t> pcm = audio::ToPcm16(rendering);
  ASSERT_EQ(bytes.size(), 44 + 2 * pcm.size());
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(bytes, 16, 4), 16u);
  EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(LittleEndian(bytes, 22, 2), 2u);
  EXPECT_EQ(LittleEndian(bytes, 24, 4), 44100u);
  EXPECT_EQ(LittleEndian(bytes, 28, 4), 44100u * 4);
  EXPECT_EQ(LittleEndian(bytes, 32, 2), 4u);
  EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(LittleEndian(bytes, 40, 4), 2 * pcm.size());
  for (std::size_t i = 0; i < pcm.size(); i += 997)
    EXPECT_EQ(static_cast<std::int16_t>(LittleEndian(bytes, 44 + 2 * i, 2)), pcm[i]);
}

TEST_F(WavFile, UnwritablePlaceFailsAndLeavesNothing) {
  const audio::Rendering rendering = Render(26, sound::PositionNote(std::vector<int>{64}, 1, 0));
  EXPECT_FALSE(audio::WriteWav(Path("no such folder/note.wav"), rendering));
  EXPECT_FALSE(std::filesystem::exists(Path("no such folder")));
}

// A play through the queue, taken buffer by buffer as a driver takes it, sounds sample for
// sample as the offline rendering; a later play cuts short what the earlier one had still to
// play.
TEST(LivePlayback, SoundsAsTheOfflineRendering) {
  const std::vector<NoteEvent> notes =
      sound::ShapeNotes(std::vector<int>{64, 59, 55, 50, 45, 40},
                        std::vector<int>{0, 1, 0, 2, 3, -1}, Stroke::kLowToHigh);
  const audio::Rendering offline = Render(26, notes);
  audio::SoundPlayer player({.soundFont = audio::kSmallSoundFont, .pull = true});
  ASSERT_EQ(player.Play(26, notes), audio::Problem::kNone);
  std::vector<float> left(offline.left.size());
  std::vector<float> right(offline.right.size());
  for (std::size_t done = 0; done < left.size(); done += audio::kPeriodFrames) {
    const int frames =
        static_cast<int>(std::min<std::size_t>(audio::kPeriodFrames, left.size() - done));
    player.Pull(left.data() + done, right.data() + done, frames);
  }
  EXPECT_EQ(left, offline.left);
  EXPECT_EQ(right, offline.right);
  EXPECT_EQ(player.DriverBufferMs(), 0.0);
  EXPECT_EQ(player.FramesRendered(), left.size());
}

TEST(LivePlayback, LaterPlayCutsShortTheEarlierOne) {
  const std::vector<NoteEvent> strum =
      sound::ShapeNotes(std::vector<int>{64, 59, 55, 50, 45, 40},
                        std::vector<int>{0, 1, 0, 2, 3, -1}, Stroke::kLowToHigh);
  constexpr int kCutFrames = 882;  // 20 ms: only the first string has sounded
  std::vector<NoteEvent> firstOnly = {strum[0]};
  firstOnly[0].lengthMs = 20;
  const audio::Rendering expected = Render(26, firstOnly);

  audio::SoundPlayer player({.soundFont = audio::kSmallSoundFont, .pull = true});
  ASSERT_EQ(player.Play(26, strum), audio::Problem::kNone);
  std::vector<float> left(expected.left.size());
  std::vector<float> right(expected.right.size());
  player.Pull(left.data(), right.data(), kCutFrames);
  ASSERT_EQ(player.Play(26, {}), audio::Problem::kNone);
  player.Pull(left.data() + kCutFrames, right.data() + kCutFrames,
              static_cast<int>(left.size()) - kCutFrames);
  EXPECT_EQ(left, expected.left);
  EXPECT_EQ(right, expected.right);
}

// ALSA's null device takes samples like a sound card and plays them nowhere: the driver's own
// thread takes the play from the queue and renders.
TEST(LivePlayback, DriversThreadRendersThePlay) {
  audio::SoundPlayer player({.soundFont = audio::kSmallSoundFont, .drivers = {{"alsa", "null"}}});
  const std::vector<NoteEvent> notes = sound::PositionNote(std::vector<int>{64}, 1, 0);
  ASSERT_EQ(player.Play(26, notes), audio::Problem::kNone);
  EXPECT_EQ(player.driverName(), "alsa");
  EXPECT_EQ(player.DriverBufferMs(), 1000.0 * 3 * 256 / kRate);
  EXPECT_LE(player.DriverBufferMs(), 25.0);
  // A wait for the driver's thread, not a measurement: ctest's timeout ends a hang.
  while (player.FramesRendered() < static_cast<std::uint64_t>(kRate / 10))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int i = 0; i < 100; ++i)
    EXPECT_NE(player.Play(26, notes), audio::Problem::kNoAudioDevice);
}

using Failures = TempFolder;

// Without a soundfont it can read, or without an audio device, a play sounds nothing and says
// why; later plays say the same at once.
TEST_F(Failures, PlaysThatCannotSoundSayWhy) {
  const std::string garbage = Path("garbage.sf2");
  std::ofstream(garbage) << "RIFF not a soundfont at all";
  struct Case {
    const char* name;
    audio::PlayerOptions options;
    audio::Problem problem;
  };
  const std::vector<Case> cases = {
      {"missing soundfont", {.soundFont = Path("none.sf2")}, audio::Problem::kNoSoundFont},
      {"unreadable soundfont", {.soundFont = garbage}, audio::Problem::kBadSoundFont},
      {"no such device",
       {.soundFont = audio::kSmallSoundFont, .drivers = {{"alsa", "tavlo_no_such_device"}}},
       audio::Problem::kNoAudioDevice},
      {"no such driver",
       {.soundFont = audio::kSmallSoundFont, .drivers = {{"tavlo_no_such_driver", ""}}},
       audio::Problem::kNoAudioDevice},
      {"no driver to try",
       {.soundFont = audio::kSmallSoundFont, .drivers = {}},
       audio::Problem::kNoAudioDevice},
  };
  const std::vector<NoteEvent> note = sound::PositionNote(std::vector<int>{64}, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio::SoundPlayer player(c.options);
    EXPECT_EQ(player.Play(26, note), c.problem);
    EXPECT_EQ(player.Play(26, note), c.problem);
    EXPECT_EQ(player.DriverBufferMs(), 0.0);
    EXPECT_TRUE(player.driverName().empty());
    if (c.options.soundFont != audio::kSmallSoundFont) {
      const audio::Rendering rendering = audio::RenderOffline(26, note, c.options.soundFont);
      EXPECT_EQ(rendering.problem, c.problem);
      EXPECT_TRUE(rendering.left.empty());
    }
  }
}

// The soundfont is read at the first play, not before: one put in place after the player was
// made is the one that sounds.
TEST_F(Failures, SoundFontLoadsAtTheFirstPlay) {
  const std::string late = Path("late.sf2");
  audio::SoundPlayer player({.soundFont = late, .pull = true});
  std::filesystem::copy_file(audio::kSmallSoundFont, late);
  EXPECT_EQ(player.Play(26, sound::PositionNote(std::vector<int>{64}, 1, 0)),
            audio::Problem::kNone);
}

TEST(SoundFonts, TheSmallOneIsInstalledAndFound) {
  ASSERT_TRUE(std::filesystem::is_regular_file(audio::kSmallSoundFont));
  const std::vector<std::string> candidates = audio::SoundFontCandidates();
  EXPECT_NE(std::find(candidates.begin(), candidates.end(), audio::kSmallSoundFont),
            candidates.end());
  EXPECT_FALSE(audio::FindSoundFont().empty());
}

}  // namespace
