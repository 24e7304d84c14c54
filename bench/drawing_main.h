#pragma once
// The main of the benchmarks that draw without a window: on the offscreen platform, which reads
// the font configuration as the chart tool does, unless QT_QPA_PLATFORM names another; with the
// program's resources; with what the benchmarks share made once, after the application and
// before the first benchmark; and the ratios printed after the table.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <functional>

#include "ratio_reporter.h"
#include "resources/tavlo_resources.h"

// Runs the benchmarks; `shared` points at a Shared made for the run, and is null again after.
template <typename Shared>
int RunDrawingBenchmarks(int argc, char** argv, const Shared*& shared,
                         const std::function<void(const RatioReporter&)>& printRatios) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InstallTavloResources();
  benchmark::Initialize(&argc, argv);
  const Shared made;
  shared = &made;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  shared = nullptr;
  benchmark::Shutdown();
  return 0;
}
