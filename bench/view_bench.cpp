// One paint of the largest fretboard (12 strings, 24 frets, a mark on every position) into a
// client area the board's size, as the view's paint does it: the picture composed off-screen and
// copied 1:1. Side by side with the floor, a single client-sized copy of a picture prepared
// beforehand. The ratio is printed after the table.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "drawing/image_strips.h"
#include "drawing/tvl_view.h"
#include "resources/tavlo_resources.h"

namespace {

struct LargestBoard {
  LargestBoard() {
    material.stringCount = 12;
    material.fretCount = 24;
    for (std::size_t j = 0; j < marks.size(); ++j) {
      for (std::size_t i = 0; i < marks[j].size(); ++i)
        marks[j][i] = static_cast<int>((i + j) % 24) + 1;
    }
    if (!strips.CreateImageStrips())
      std::abort();
    client = BoardSize(material, strips);
  }
  BoardScene Scene(int mode) const { return {material, strips, marks, mode, 0}; }

  MaterialRecord material;
  FretMarks marks{};
  TvlStrips strips;
  QSize client;
};

// The window surface the paint lands on.
QImage Surface(QSize size) {
  QImage surface(size, QImage::Format_RGB32);
  surface.fill(Qt::black);
  return surface;
}

void Paint_Board(benchmark::State& state) {
  const LargestBoard board;
  const BoardScene scene = board.Scene(static_cast<int>(state.range(0)));
  QImage surface = Surface(board.client);
  for (auto _ : state) {
    const QImage picture = RenderBoardPicture(scene, board.client, board.client, QPoint(0, 0));
    QPainter painter(&surface);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

void Paint_CopyFloor(benchmark::State& state) {
  const LargestBoard board;
  const QImage prepared =
      RenderBoardPicture(board.Scene(0), board.client, board.client, QPoint(0, 0));
  QImage surface = Surface(board.client);
  for (auto _ : state) {
    QPainter painter(&surface);
    painter.drawImage(QPoint(0, 0), prepared);
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

BENCHMARK(Paint_Board)->ArgName("mode")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(Paint_CopyFloor)->Unit(benchmark::kMicrosecond);

void PrintRatio(const RatioReporter& reporter, const std::string& what, const std::string& a,
                const std::string& b) {
  const std::optional<double> ratio = reporter.Ratio(a, b);
  if (!ratio)
    return;
  std::printf("%-52s %8.2f   (paint %.3f ms)\n", what.c_str(), *ratio, *reporter.NsPerOp(a) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InstallTavloResources();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (goal: paint <= 10 x floor, under 1 ms):\n");
  for (const char* mode : {"0", "2"}) {
    PrintRatio(reporter, std::string("paint mode ") + mode + " / one client-sized copy",
               std::string("Paint_Board/mode:") + mode, "Paint_CopyFloor");
  }
  benchmark::Shutdown();
  return 0;
}
