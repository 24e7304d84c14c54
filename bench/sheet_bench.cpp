// A sheet of 24 chords written as a PDF file against the same 24 boards written as PNG files,
// both with the chart tool's own code, from the shipped chord library and guitar preset.
// Goal: the sheet in under 4 times the boards' time.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "board/board_render.h"
#include "board/image_strips.h"
#include "board/sheet_chords.h"
#include "board/sheet_layout.h"
#include "chart/chart_common.h"
#include "chart/png_file.h"
#include "drawing_main.h"
#include "model/app_data.h"
#include "model/chord_marks.h"
#include "ratio_reporter.h"
#include "sheet/sheet_export.h"

namespace {

constexpr int kChords = 24;

struct Setting {
  Setting() {
    data.folder = TAVLO_SOURCE_DIR "/data";
    data.ExchangeSettings(true);
    data.LoadMaterial("GUITER", data.material);
    strips.CreateImageStrips();
  }
  TvlAppData data;
  TvlStrips strips;
  QTemporaryDir out;
};
const Setting* setting = nullptr;

// Chord k of the 24: every root, with the library's first two chord types.
int RootOf(int k) {
  return k % 12;
}
int ChordOf(int k) {
  return k / 12;
}

FretMarks MarksOf(const TvlAppData& data, int k) {
  FretMarks marks{};
  ComputeFretMarks(data.chordLibrary[static_cast<std::size_t>(ChordOf(k))], RootOf(k),
                   data.material, marks);
  return marks;
}

void Sheet_Pdf(benchmark::State& state) {
  const TvlAppData& data = setting->data;
  const QString path = setting->out.filePath(QStringLiteral("sheet.pdf"));
  for (auto _ : state) {
    Sheet sheet = MakeSheet(data);
    for (int k = 0; k < kChords; ++k)
      sheet.chords.push_back(
          MakeSheetChord(data, RootOf(k), ChordOf(k), data.pointMode, MarksOf(data, k)));
    const SheetLayout layout(sheet, setting->strips, {});
    if (!chart::WriteWhole(path, [&layout](QIODevice& out) { return WriteSheetPdf(out, layout); }))
      state.SkipWithError("cannot write the sheet");
  }
}

void Boards_Png(benchmark::State& state) {
  const TvlAppData& data = setting->data;
  const QSize board = BoardSize(data.material, setting->strips);
  for (auto _ : state) {
    for (int k = 0; k < kChords; ++k) {
      const FretMarks marks = MarksOf(data, k);
      const BoardScene scene{data.material, setting->strips, marks, data.pointMode, RootOf(k)};
      const QString path = setting->out.filePath(QStringLiteral("board%1.png").arg(k));
      if (!WritePngFile(RenderBoardPicture(scene, board, board, QPoint(0, 0)), path))
        state.SkipWithError("cannot write a board");
    }
  }
}

BENCHMARK(Sheet_Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Boards_Png)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunDrawingBenchmarks(argc, argv, setting, [](const RatioReporter& reporter) {
    if (const std::optional<double> ratio = reporter.Ratio("Sheet_Pdf", "Boards_Png"))
      std::printf("\n24 chords as a PDF sheet against 24 PNG boards (goal: < 4 x): %.2f x\n",
                  *ratio);
  });
}
