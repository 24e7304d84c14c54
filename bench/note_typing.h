#pragma once
// What the note field's benchmarks share: the program's main window started with its real bars
// and chord windows that draw nothing, and keystrokes timed one by one, reported as the median,
// the 99th percentile and the slowest beside the mean the table shows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/view.h"
#include "model/app_data.h"
#include "ratio_reporter.h"
#include "resources/tavlo_resources.h"
#include "shell/chord_bars.h"
#include "shell/main_frame.h"
#include "shell/startup.h"

namespace note_typing {

// Runs the benchmarks the command line names on an offscreen Qt application (unless the caller
// chose a platform) with the program's resources; `reporter` keeps the results for the ratios.
inline void RunOnQt(int& argc, char** argv, RatioReporter& reporter) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  InstallTavloResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

class BlankView : public CView {
 public:
  void OnDraw(CDC*) override {}
};

class BenchApp : public CWinApp {
 public:
  ~BenchApp() override { DestroyMainWnd(); }

  TvlAppData data;
  ChordBars bars{*this};
};

// Starts `app` on the settings in `folder` as the program starts, and shows its main window.
inline CMainFrame& ShowMainWindow(BenchApp& app, const std::string& folder) {
  app.data.folder = folder;
  LoadSettings(app.data);
  AddChordTemplate(app, app.data, app.bars, [] { return std::make_unique<BlankView>(); });
  CMainFrame* main = CreateMainFrame(app, app.bars);
  if (main == nullptr || !FillChordBar(app.bars, app.data.chordLibrary))
    std::abort();
  main->mainWindow()->show();
  return *main;
}

// Per-operation times in milliseconds as counters.
inline void ReportPercentiles(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty())
    return;
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) {
    return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

// One keystroke an iteration at the end of the note field, typing a letter and taking it back
// by turns, each timed until the note is stored.
inline void TypeAtTheEnd(benchmark::State& state, BenchApp& app) {
  QPlainTextEdit* field = app.bars.NoteField()->plainWidget();
  field->setFocus();
  field->moveCursor(QTextCursor::End);
  std::vector<double> ms;
  bool type = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(field, type ? Qt::Key_A : Qt::Key_Backspace);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    type = !type;
  }
  ReportPercentiles(state, std::move(ms));
}

}  // namespace note_typing
