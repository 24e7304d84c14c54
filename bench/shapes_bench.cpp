// All shapes of a chord across the whole neck, for every chord type of the shipped library at
// every root, on a 6-string guitar and on the 12-string preset, both with 24 frets. The goals are
// under 1 ms a chord on 6 strings and under 20 ms on 12; the ratios to them (the mean chord and
// the chord with the most shapes) are printed after the table. Below 1.00 meets the goal.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"

namespace {

struct Chord {
  int root;
  shapes::IntervalSet intervals;
};

// Every chord type of the shipped library at every root.
std::vector<Chord> ShippedChords() {
  ChordLibrary library{};
  LoadChordLibrary(library, std::string(TAVLO_SOURCE_DIR) + "/data/TAVLO.INI");
  std::vector<Chord> chords;
  for (std::size_t i = 0; i < library.size() && library[i].name[0] != '\0'; ++i) {
    for (int root = 0; root < 12; ++root)
      chords.push_back({root, shapes::FoldIntervals(library[i].degree)});
  }
  if (chords.empty())
    std::abort();
  return chords;
}

MaterialRecord Neck(int strings) {
  MaterialRecord material;
  material.stringCount = strings;
  material.fretCount = 24;
  // Strings 1 to 6 of a guitar, then the 12-string preset's second set of the same.
  material.tuning = {4, 11, 7, 2, 9, 4, 4, 11, 7, 2, 9, 4};
  return material;
}

const std::vector<Chord>& Chords() {
  static const std::vector<Chord> chords = ShippedChords();
  return chords;
}

// The chord with the most shapes on the instrument: the hardest case for the goal.
Chord Busiest(const MaterialRecord& material) {
  Chord busiest = Chords().front();
  std::size_t most = 0;
  for (const Chord& chord : Chords()) {
    const std::size_t count = shapes::FindShapes(chord.root, chord.intervals, material).size();
    if (count > most) {
      most = count;
      busiest = chord;
    }
  }
  return busiest;
}

// One iteration: every chord once. Time per chord is the iteration's time over the chord count.
void Shapes_EveryChord(benchmark::State& state) {
  const MaterialRecord material = Neck(static_cast<int>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    for (const Chord& chord : Chords()) {
      const std::vector<shapes::ChordShape> all =
          shapes::FindShapes(chord.root, chord.intervals, material);
      found += all.size();
      benchmark::DoNotOptimize(all.data());
    }
  }
  state.counters["chords"] = static_cast<double>(Chords().size());
  state.counters["shapes/chord"] =
      static_cast<double>(found) / static_cast<double>(state.iterations() * Chords().size());
}

void Shapes_BusiestChord(benchmark::State& state) {
  const MaterialRecord material = Neck(static_cast<int>(state.range(0)));
  const Chord chord = Busiest(material);
  std::size_t count = 0;
  for (auto _ : state) {
    const std::vector<shapes::ChordShape> all =
        shapes::FindShapes(chord.root, chord.intervals, material);
    count = all.size();
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["shapes"] = static_cast<double>(count);
}

BENCHMARK(Shapes_EveryChord)->ArgName("strings")->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(Shapes_BusiestChord)->ArgName("strings")->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

void PrintRatio(const char* what, double nsPerChord, double goalMs) {
  std::printf("%-44s %8.4f   (%.4f ms a chord, goal %.0f ms)\n", what, nsPerChord / 1e6 / goalMs,
              nsPerChord / 1e6, goalMs);
}

void PrintRatios(const RatioReporter& reporter, int strings, double goalMs) {
  const std::string arg = "/strings:" + std::to_string(strings);
  const std::string label = std::to_string(strings) + "x24";
  if (const std::optional<double> every = reporter.NsPerOp("Shapes_EveryChord" + arg)) {
    PrintRatio((label + " mean chord / goal").c_str(),
               *every / static_cast<double>(Chords().size()), goalMs);
  }
  if (const std::optional<double> busiest = reporter.NsPerOp("Shapes_BusiestChord" + arg))
    PrintRatio((label + " busiest chord / goal").c_str(), *busiest, goalMs);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios to the goals (below 1.00 meets the goal):\n");
  PrintRatios(reporter, 6, 1.0);
  PrintRatios(reporter, 12, 20.0);
  benchmark::Shutdown();
  return 0;
}
