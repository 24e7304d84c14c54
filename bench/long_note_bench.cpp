// Notes of 1 MB as a hand-edited chord file can hold them, in two shapes: "lines", 131,072 lines
// joined by "~", and "unbroken", one line without "~" and without a word boundary, which the
// field wraps anywhere. For each: the program's time to its first painted window with that note
// and out again, against the same start with an empty note (each start a new process on the
// offscreen platform, as startup_bench runs it), and one keystroke in that note through the real
// main frame, note bar and chord document, alternately a character (refused: the note is longer
// than can be read back) and a backspace (taken and stored, as is checked after the run), once
// all of the note is in the field; fill_s is the time from opening the window until all of the note
// is there. The ratios of the starts' medians follow the table.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/view.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/chord_notes.h"
#include "note_file.h"
#include "note_typing.h"
#include "ratio_reporter.h"
#include "resources/resource_ids.h"
#include "resources/tavlo_resources.h"
#include "shell/chord_bars.h"
#include "shell/main_frame.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

using note_typing::BenchApp;
using note_typing::ShowMainWindow;
using note_typing::TypeAtTheEnd;

constexpr int kLines = 131072;

enum class Shape { kLines, kUnbroken };

// "lines": 131,072 lines of seven characters joined by "~", 1 MB less one byte. "unbroken":
// 131,072 pieces of eight letters and digits, 1 MB in one line.
std::string LongNote(Shape shape) {
  std::string note;
  note.reserve(std::size_t{kLines} * 8);
  char line[16];
  for (int i = 0; i < kLines; ++i) {
    if (shape == Shape::kLines)
      std::snprintf(line, sizeof line, "%sn%06d", i > 0 ? "~" : "", i % 1000000);
    else
      std::snprintf(line, sizeof line, "n%07d", i);
    note += line;
  }
  return note;
}

// A folder with the shipped files and the given note for the first chord type.
std::string MakeFolder(const std::string& note) {
  std::string pattern = (fs::temp_directory_path() / "tavlo-longnote-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    std::abort();
  const std::string shipped = std::string(TAVLO_SOURCE_DIR) + "/data/";
  ChordLibrary library{};
  LoadChordLibrary(library, shipped + "TAVLO.INI");
  std::ofstream(pattern + "/TAVLO.INI", std::ios::binary)
      << bench_files::ReadBytes(shipped + "TAVLO.INI") << "\r\n[NOTE]\r\n"
      << library[0].name << "=" << note << "\r\n";
  fs::copy_file(shipped + "MATERIAL.INI", pattern + "/MATERIAL.INI");
  fs::create_directory(pattern + "/runtime");
  fs::permissions(pattern + "/runtime", fs::perms::owner_all);
  return pattern;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts the program in `folder`, to its first paint; the seconds it took, or -1.
double StartOnce(const std::string& folder) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!text.starts_with("DISPLAY=") && !text.starts_with("QT_QPA_PLATFORM=") &&
        !text.starts_with("XDG_RUNTIME_DIR="))
      env.push_back(text);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
  env.push_back("TAVLO_EXIT_AFTER_FIRST_PAINT=1");
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& text : env)
    envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string program = TAVLO_PROGRAM;
  std::string embedding = "/Embedding";
  char* argv[] = {program.data(), embedding.data(), nullptr};
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) == 0)
      execve(argv[0], argv, envp.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return Now() - start;
}

void FirstWindow(benchmark::State& state, const std::string& note) {
  const std::string folder = MakeFolder(note);
  for (auto _ : state) {
    const double seconds = StartOnce(folder);
    if (seconds < 0) {
      state.SkipWithError("the program did not start and end cleanly");
      break;
    }
    state.SetIterationTime(seconds);
  }
  fs::remove_all(folder);
}
void FirstWindow_EmptyNote(benchmark::State& state) {
  FirstWindow(state, "");
}
void FirstWindow_LongNote(benchmark::State& state) {
  FirstWindow(state, LongNote(Shape::kLines));
}
void FirstWindow_UnbrokenNote(benchmark::State& state) {
  FirstWindow(state, LongNote(Shape::kUnbroken));
}

// Every backspace of TypeAtTheEnd took a character off the end of the note, `before` characters
// long, and stored the note: the figures are those of keystrokes that store 1 MB, not of keys
// that the field passed over.
void CheckBackspacesStored(benchmark::State& state, BenchApp& app, const std::string& folder,
                           qsizetype before) {
  const CEdit& field = *app.bars.NoteField();
  const auto backspaces = static_cast<qsizetype>(state.iterations() / 2);
  const std::string stored = ReadNote(folder + "/TAVLO.INI", app.data.chordLibrary[0].name);
  if (field.GetUnicodeText().size() != before - backspaces ||
      stored != field.GetDisplayedText(u'~', kNoteLineCapacity).toStdString())
    state.SkipWithError("the backspaces were not all taken and stored");
}

void Keystroke(benchmark::State& state, Shape shape) {
  const std::string folder = MakeFolder(LongNote(shape));
  {
    BenchApp app;
    CMainFrame& main = ShowMainWindow(app, folder);
    const auto opened = std::chrono::steady_clock::now();
    main.RunUserCommand(ID_FILE_NEW);
    // The note reaches the field a part at a time; keystrokes wait for all of it.
    while (app.bars.NoteField()->IsFilling())
      QCoreApplication::processEvents();
    state.counters["fill_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    const qsizetype before = app.bars.NoteField()->GetUnicodeText().size();
    TypeAtTheEnd(state, app);
    CheckBackspacesStored(state, app, folder, before);
  }
  fs::remove_all(folder);
}
void Keystroke_LongNote(benchmark::State& state) {
  Keystroke(state, Shape::kLines);
}
void Keystroke_UnbrokenNote(benchmark::State& state) {
  Keystroke(state, Shape::kUnbroken);
}

void Starts(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(FirstWindow_EmptyNote)->Apply(Starts);
BENCHMARK(FirstWindow_LongNote)->Apply(Starts);
BENCHMARK(FirstWindow_UnbrokenNote)->Apply(Starts);
BENCHMARK(Keystroke_LongNote)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Keystroke_UnbrokenNote)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  note_typing::RunOnQt(argc, argv, reporter);
  const std::string median = "/iterations:10/repeats:3/manual_time_median";
  std::printf("\n");
  for (const char* shape : {"Long", "Unbroken"}) {
    if (const auto ratio = reporter.Ratio(std::string("FirstWindow_") + shape + "Note" + median,
                                          "FirstWindow_EmptyNote" + median))
      std::printf("first window, 1 MB %-8s note / empty note (goal <= 1.2)   %6.2f\n",
                  shape[0] == 'L' ? "lines" : "unbroken", *ratio);
  }
  benchmark::Shutdown();
  return 0;
}
