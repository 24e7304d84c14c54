// Sound latency, in-process and without an audio device: the player pulls its samples itself,
// as the driver's thread would.
//   Play_ToFirstSamples  a play command on a running player until its first buffer of samples is
//                        handed over (the first note sounds in that buffer); goal under 5 ms
//   Play_First           the first play of a new player: soundfont (presets) loaded, instrument
//                        chosen, first buffer rendered; goal under 50 ms with the small soundfont
//   Play_NoDevice        the first play of a player whose drivers find no device, soundfont load
//                        included: how long a play that cannot sound takes to say so
//   Play_NoDeviceAgain   every later play of that player
// The driver's buffer is the player's fixed setting, against its 25 ms limit. Ratios against the
// goals follow the table.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/player.h"
#include "audio/soundfont.h"
#include "audio/synth.h"
#include "model/sound/note_events.h"

namespace {

constexpr double kToFirstSamplesGoalMs = 5;
constexpr double kFirstPlayGoalMs = 50;
constexpr double kDriverBufferLimitMs = 25;

const std::vector<sound::NoteEvent>& Strum() {
  static const std::vector<sound::NoteEvent> notes =
      sound::ShapeNotes(std::vector<int>{64, 59, 55, 50, 45, 40},
                        std::vector<int>{0, 1, 0, 2, 3, sound::kMuted}, sound::Stroke::kLowToHigh);
  return notes;
}

audio::PlayerOptions Pulled(const std::string& soundFont) {
  audio::PlayerOptions options;
  options.soundFont = soundFont;
  options.pull = true;
  return options;
}

struct Buffer {
  std::vector<float> left = std::vector<float>(audio::kPeriodFrames);
  std::vector<float> right = std::vector<float>(audio::kPeriodFrames);
};

void Play_ToFirstSamples(benchmark::State& state) {
  audio::SoundPlayer player(Pulled(audio::kSmallSoundFont));
  Buffer buffer;
  if (player.Play(sound::kSteelGuitar, Strum()) != audio::Problem::kNone) {
    state.SkipWithError("the small soundfont does not load");
    return;
  }
  for (auto _ : state) {
    player.Play(sound::kSteelGuitar, Strum());
    player.Pull(buffer.left.data(), buffer.right.data(), audio::kPeriodFrames);
    benchmark::DoNotOptimize(buffer.left.data());
  }
}

void FirstPlay(benchmark::State& state, const std::string& soundFont) {
  Buffer buffer;
  for (auto _ : state) {
    audio::SoundPlayer player(Pulled(soundFont));
    if (player.Play(sound::kSteelGuitar, Strum()) != audio::Problem::kNone) {
      state.SkipWithError("the soundfont does not load");
      return;
    }
    player.Pull(buffer.left.data(), buffer.right.data(), audio::kPeriodFrames);
    benchmark::DoNotOptimize(buffer.left.data());
  }
}

void Play_First(benchmark::State& state) {
  FirstPlay(state, audio::kSmallSoundFont);
}

// The soundfont the program would choose, when it is another than the small one.
void Play_FirstSystemSoundFont(benchmark::State& state) {
  FirstPlay(state, audio::FindSoundFont());
}

void Play_NoDevice(benchmark::State& state) {
  audio::PlayerOptions options;
  options.soundFont = audio::kSmallSoundFont;
  options.drivers = {{"alsa", "tavlo_no_such_device"}};
  for (auto _ : state) {
    audio::SoundPlayer player(options);
    benchmark::DoNotOptimize(player.Play(sound::kSteelGuitar, Strum()));
  }
}

void Play_NoDeviceAgain(benchmark::State& state) {
  audio::PlayerOptions options;
  options.soundFont = audio::kSmallSoundFont;
  options.drivers = {{"alsa", "tavlo_no_such_device"}};
  audio::SoundPlayer player(options);
  player.Play(sound::kSteelGuitar, Strum());
  for (auto _ : state)
    benchmark::DoNotOptimize(player.Play(sound::kSteelGuitar, Strum()));
}

BENCHMARK(Play_ToFirstSamples)->Unit(benchmark::kMicrosecond);
BENCHMARK(Play_First)->Unit(benchmark::kMillisecond);
BENCHMARK(Play_NoDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(Play_NoDeviceAgain)->Unit(benchmark::kMicrosecond);

// The system's choice, when it is not the small soundfont by another name.
bool IsOtherSoundFont(const std::string& path) {
  std::error_code error;
  return !path.empty() && !std::filesystem::equivalent(path, audio::kSmallSoundFont, error);
}

void PrintGoal(const RatioReporter& reporter, const char* what, const char* name, double goalMs) {
  // With --benchmark_repetitions only the aggregates may be kept: the median stands for the run.
  std::optional<double> ns = reporter.NsPerOp(name);
  if (!ns)
    ns = reporter.NsPerOp(std::string(name) + "_median");
  if (!ns)
    return;
  std::printf("%-48s %8.3f   (%.3f ms, goal %.0f ms)\n", what, *ns / 1e6 / goalMs, *ns / 1e6,
              goalMs);
}

}  // namespace

int main(int argc, char** argv) {
  const bool otherSoundFont = IsOtherSoundFont(audio::FindSoundFont());
  if (otherSoundFont)
    benchmark::RegisterBenchmark("Play_FirstSystemSoundFont", Play_FirstSystemSoundFont)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios against the goals (below 1 meets them):\n");
  PrintGoal(reporter, "play command to first samples / 5 ms", "Play_ToFirstSamples",
            kToFirstSamplesGoalMs);
  PrintGoal(reporter, "first play, small soundfont / 50 ms", "Play_First", kFirstPlayGoalMs);
  if (otherSoundFont) {
    std::printf("  (system soundfont: %s)\n", audio::FindSoundFont().c_str());
    PrintGoal(reporter, "first play, system soundfont / 50 ms", "Play_FirstSystemSoundFont",
              kFirstPlayGoalMs);
  }
  const double bufferMs = 1000.0 * audio::kPeriodFrames * audio::kPeriods / audio::kSampleRate;
  std::printf("%-48s %8.3f   (%d x %d frames = %.1f ms, limit %.0f ms)\n", "driver buffer / 25 ms",
              bufferMs / kDriverBufferLimitMs, audio::kPeriods, audio::kPeriodFrames, bufferMs,
              kDriverBufferLimitMs);
  PrintGoal(reporter, "first play without a device / 50 ms", "Play_NoDevice", kFirstPlayGoalMs);
  PrintGoal(reporter, "later play without a device / 5 ms", "Play_NoDeviceAgain",
            kToFirstSamplesGoalMs);
  benchmark::Shutdown();
  return 0;
}
