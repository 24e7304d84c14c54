// The settings load at start-up and the store of one chord note, on a chord file holding the
// shipped library and 254 notes of 509 bytes, side by side with QSettings (INI format) doing the
// same reads and writes on its own copy of the same files, and a plain read of the files' bytes
// as the floor. Each QSettings is constructed per iteration, as each of our reads opens the file.
//
// Two cases for the load. "fresh": all three files changed (a first comment line rewritten)
// before every load, so every side reads and parses them anew, as the program does once at
// start-up; the preparation is not timed.
// "unchanged": the same files loaded again and again, where either side may serve reads from a
// parsed copy it keeps. The ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/profile/profile_file.h"
#include "note_file.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;

namespace {

using bench_files::kNoteSize;
using bench_files::NoteKey;
using bench_files::NoteText;

// A folder of its own per benchmark holding the three files: QSettings rewrites a file in its own
// encoding and layout, so no two benchmarks share one.
class Fixture {
 public:
  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "tavlo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    data.folder = pattern;
    const std::string shipped = std::string(TAVLO_SOURCE_DIR) + "/data/";
    ::LoadChordLibrary(data.chordLibrary, shipped + "TAVLO.INI");
    std::ofstream(data.ChordFile(), std::ios::binary)
        << bench_files::ChordFileWithNotes(shipped + "TAVLO.INI");
    fs::copy_file(shipped + "MATERIAL.INI", data.MaterialFile());
    std::ofstream(data.AppFile(), std::ios::binary)
        << "[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=1\r\n";
  }
  ~Fixture() { fs::remove_all(data.folder); }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  // When the case asks for it, gives each of the three files a new first line (a comment of
  // the same length), so that no parsed copy of them can serve: each side reads and parses all
  // of them anew. Not timed. A file is replaced as the program's stores replace it (and as most
  // editors do): written anew beside it and renamed over it. Rewritten in place, a file just
  // read is truncated, and the kernel's work for that (waiting for the writeback it cuts short,
  // discarding the freed blocks) finished during the timed load that followed, by chance more
  // in one case than another; the program never reads a file truncated a moment before.
  void PrepareLoad(benchmark::State& state) {
    if (state.range(0) == 0)
      return;
    state.PauseTiming();
    if (originals_.empty()) {
      for (const std::string& file : Files())
        originals_.push_back(bench_files::ReadBytes(file));
    }
    ++stamp_;
    const std::string comment = std::string("; ").append(1, static_cast<char>('0' + stamp_ % 2));
    for (std::size_t i = 0; i < originals_.size(); ++i) {
      const std::string file = Files()[i];
      const std::string replacement = file + ".new";
      std::ofstream(replacement, std::ios::binary) << comment << "\r\n" << originals_[i];
      if (std::rename(replacement.c_str(), file.c_str()) != 0)
        std::abort();
    }
    state.ResumeTiming();
  }

  TvlAppData data;

 private:
  std::vector<std::string> Files() const {
    return {data.ChordFile(), data.MaterialFile(), data.AppFile()};
  }
  std::vector<std::string> originals_;
  int stamp_ = 0;
};

QString Q(const std::string& path) {
  return QString::fromStdString(path);
}

// Bytes as QSettings will meet them when it reads the file back as text of its own.
QString Latin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The reads of the settings load, done with QSettings: every [VOICE] value, the instrument's
// name and the point mode, and the preset's counts and tunings.
int LoadWithQSettings(const TvlAppData& data) {
  int sum = 0;
  {
    QSettings chords(Q(data.ChordFile()), QSettings::IniFormat);
    chords.beginGroup(QStringLiteral("VOICE"));
    for (const QString& key : chords.childKeys())
      sum += chords.value(key).toString().size();
  }
  QString material;
  {
    QSettings app(Q(data.AppFile()), QSettings::IniFormat);
    material = app.value(QStringLiteral("DEFAULT/MATERIAL"), QStringLiteral("GUITER")).toString();
    sum += app.value(QStringLiteral("DEFAULT/VIEWMODE"), 0).toInt();
  }
  QSettings presets(Q(data.MaterialFile()), QSettings::IniFormat);
  presets.beginGroup(material);
  sum += presets.value(QStringLiteral("FLET"), 15).toInt();
  sum += presets.value(QStringLiteral("LINE"), 6).toInt();
  for (int string = 1; string <= 12; ++string) {
    sum += presets.value(QStringLiteral("TUNE%1").arg(string, 2, 10, QLatin1Char('0')), 0).toInt();
  }
  return sum;
}

std::size_t PlainRead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0)
    return 0;
  struct stat info {};
  fstat(fd, &info);
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  const ssize_t got = read(fd, bytes.data(), bytes.size());
  close(fd);
  benchmark::DoNotOptimize(bytes.data());
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void Load_Ours(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    fixture.PrepareLoad(state);
    fixture.data.ExchangeSettings(true);
    benchmark::DoNotOptimize(fixture.data.chordLibrary.data());
  }
}

void Load_QSettings(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    fixture.PrepareLoad(state);
    benchmark::DoNotOptimize(LoadWithQSettings(fixture.data));
  }
}

void Load_PlainRead(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    fixture.PrepareLoad(state);
    benchmark::DoNotOptimize(PlainRead(fixture.data.ChordFile()) +
                             PlainRead(fixture.data.AppFile()) +
                             PlainRead(fixture.data.MaterialFile()));
  }
}

// Stores one note, alternating between two texts so that every store is a change.
void StoreNote_Ours(benchmark::State& state) {
  Fixture fixture;
  const std::string key = NoteKey(fixture.data.chordLibrary, 7);
  const std::string texts[2] = {NoteText(1000, kNoteSize), NoteText(2000, kNoteSize)};
  int turn = 0;
  for (auto _ : state) {
    profile::WriteString(fixture.data.ChordFile(), "NOTE", key, texts[turn ^= 1]);
  }
}

void StoreNote_QSettings(benchmark::State& state) {
  Fixture fixture;
  const QString key = QStringLiteral("NOTE/") + Q(NoteKey(fixture.data.chordLibrary, 7));
  const QString texts[2] = {Latin1(NoteText(1000, kNoteSize)), Latin1(NoteText(2000, kNoteSize))};
  int turn = 0;
  for (auto _ : state) {
    QSettings chords(Q(fixture.data.ChordFile()), QSettings::IniFormat);
    chords.setValue(key, texts[turn ^= 1]);
    chords.sync();
  }
}

// Argument "fresh": 1 = the three files changed before each load, 0 = unchanged. The fresh
// loads are short (about 0.1 ms) and the machine's speed drifts from one moment to the next, so
// they run in repetitions interleaved with those of the other sides (see main) and are compared
// by their medians: each side is measured over the same stretch of time.
constexpr int kFreshRepetitions = 7;
void LoadCases(benchmark::internal::Benchmark* b) {
  b->ArgName("fresh")->Arg(1)->Iterations(300)->Repetitions(kFreshRepetitions);
  b->DisplayAggregatesOnly();
}
void UnchangedCase(benchmark::internal::Benchmark* b) {
  b->ArgName("fresh")->Arg(0);
}

BENCHMARK(Load_Ours)->Apply(LoadCases);
BENCHMARK(Load_QSettings)->Apply(LoadCases);
BENCHMARK(Load_PlainRead)->Apply(LoadCases);
BENCHMARK(Load_Ours)->Apply(UnchangedCase);
BENCHMARK(Load_QSettings)->Apply(UnchangedCase);
BENCHMARK(Load_PlainRead)->Apply(UnchangedCase);
BENCHMARK(StoreNote_Ours);
BENCHMARK(StoreNote_QSettings);

void PrintRatio(const RatioReporter& reporter, const std::string& what, const std::string& a,
                const std::string& b) {
  if (const std::optional<double> ratio = reporter.Ratio(a, b))
    std::printf("%-58s %8.2f\n", what.c_str(), *ratio);
}

}  // namespace

int main(int argc, char** argv) {
  // Repetitions run in random order across the benchmarks; a flag given on the command line
  // still decides.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios:\n");
  for (const std::string kind : {"fresh:1", "fresh:0"}) {
    const std::string run =
        "/" + kind +
        (kind == "fresh:1"
             ? "/iterations:300/repeats:" + std::to_string(kFreshRepetitions) + "_median"
             : "");
    PrintRatio(reporter, "load " + kind + ": QSettings / ours (goal >= 10)", "Load_QSettings" + run,
               "Load_Ours" + run);
    PrintRatio(reporter, "load " + kind + ": ours / plain read (goal <= 1.5)", "Load_Ours" + run,
               "Load_PlainRead" + run);
  }
  PrintRatio(reporter, "store: QSettings / ours (goal >= 1)", "StoreNote_QSettings",
             "StoreNote_Ours");
  benchmark::Shutdown();
  return 0;
}
