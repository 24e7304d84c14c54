// One keystroke in the note field until the note is stored on disk, through the real main frame,
// note bar and chord document, on a chord file holding the shipped library and 254 notes of 509
// bytes; side by side with the same store done with QSettings. The note typed into has 10, 254
// or 508 lines, as long as the field allows. Each keystroke is timed on its own, so the table
// carries the median and the 99th percentile besides the mean; the ratios follow the table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/app.h"
#include "framework/view.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/profile/profile_file.h"
#include "note_file.h"
#include "note_typing.h"
#include "ratio_reporter.h"
#include "resources/resource_ids.h"
#include "resources/tavlo_resources.h"
#include "shell/chord_bars.h"
#include "shell/main_frame.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

using note_typing::BenchApp;
using note_typing::ReportPercentiles;
using note_typing::ShowMainWindow;
using note_typing::TypeAtTheEnd;

std::string MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "tavlo-typing-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    std::abort();
  const std::string shipped = std::string(TAVLO_SOURCE_DIR) + "/data/";
  std::ofstream(pattern + "/TAVLO.INI", std::ios::binary)
      << bench_files::ChordFileWithNotes(shipped + "TAVLO.INI");
  fs::copy_file(shipped + "MATERIAL.INI", pattern + "/MATERIAL.INI");
  return pattern;
}

// A note of `lines` short lines, one byte short of the longest that can be read back, so that
// one more character is taken.
std::string NoteOfLines(int lines) {
  const std::size_t separators = static_cast<std::size_t>(lines - 1);
  const std::size_t perLine =
      std::min<std::size_t>(20, (bench_files::kNoteSize - 1 - separators) / lines);
  std::string note;
  for (int i = 0; i < lines; ++i) {
    if (i > 0)
      note += '~';
    note.append(perLine, static_cast<char>('a' + i % 26));
  }
  return note;
}

// A keystroke at the end of the note, alternately a character and a backspace so the note keeps
// its length.
void Keystroke_Ours(benchmark::State& state) {
  const std::string folder = MakeFolder();
  {
    ChordLibrary library{};
    LoadChordLibrary(library, folder + "/TAVLO.INI");
    profile::WriteString(folder + "/TAVLO.INI", "NOTE", bench_files::NoteKey(library, 0),
                         NoteOfLines(static_cast<int>(state.range(0))));
    BenchApp app;
    ShowMainWindow(app, folder).RunUserCommand(ID_FILE_NEW);
    TypeAtTheEnd(state, app);
  }
  fs::remove_all(folder);
}

// The same store with QSettings: the whole note written under its key, then synced to disk.
void Keystroke_QSettings(benchmark::State& state) {
  const std::string folder = MakeFolder();
  const QString file = QString::fromStdString(folder + "/TAVLO.INI");
  const QString key = QStringLiteral("NOTE/M");
  QString note = QString::fromLatin1(bench_files::NoteText(7, bench_files::kNoteSize - 8).c_str());
  std::vector<double> ms;
  bool type = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (type) {
      note += u'a';
    } else {
      note.chop(1);
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, note);
    settings.sync();
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    type = !type;
  }
  ReportPercentiles(state, std::move(ms));
  fs::remove_all(folder);
}

BENCHMARK(Keystroke_Ours)
    ->ArgName("lines")
    ->Arg(10)
    ->Arg(254)
    ->Arg(508)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Keystroke_QSettings)->Iterations(400)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  note_typing::RunOnQt(argc, argv, reporter);
  const std::string ten = "Keystroke_Ours/lines:10/iterations:400";
  std::printf("\nRatios:\n");
  for (const char* lines : {"254", "508"}) {
    const std::string run = std::string("Keystroke_Ours/lines:") + lines + "/iterations:400";
    if (const auto ratio = reporter.Ratio(run, ten))
      std::printf("keystroke, %s lines / 10 lines (goal <= 1.5)   %6.2f\n", lines, *ratio);
  }
  if (const auto ratio = reporter.Ratio("Keystroke_QSettings/iterations:400", ten))
    std::printf("keystroke, QSettings / ours at 10 lines          %6.2f\n", *ratio);
  benchmark::Shutdown();
  return 0;
}
