// Paints of the largest fretboard (12 strings, 24 frets, a mark on every position) as the view
// paints them into the window's surface, at three client sizes: the board's own, 1920x1080 and
// 3840x2160. Two paints: the whole client area, as after the window is shown or resized, and the
// board alone, as after a new chord or point mode, when only the board is repainted (the paint
// is clipped to it, as the window system clips a paint to the part that needs it). Side by side
// at each size with the floor, one client-sized copy of a picture prepared beforehand. Each
// again on a screen of twice the pixel density (x:2), drawn from the 2x strips: the sizes are
// then the screen's pixels, the client area half as large in the program's own pixels. The
// ratios are printed after the table, also against the least a whole paint does, one white fill of
// the client area (Paint_FillFloor). Paint_Zoomed paints the whole client area with the board
// zoomed 1 and 4 times (mode 2, on a screen of the program's own pixels), side by side with the
// same floor. Paint_WriteFloor writes each byte of the client area once with streaming stores:
// at 3840x2160, which no cache holds, no paint of the whole area by one core can be faster.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board_render.h"
#include "board/image_strips.h"
#include "drawing_main.h"
#include "ratio_reporter.h"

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
  }
  BoardScene Scene(int mode) const { return {material, strips, marks, mode, 0}; }
  QSize Board() const { return BoardSize(material, strips); }

  MaterialRecord material;
  FretMarks marks{};
  TvlStrips strips;
};

// Made once the application exists, and gone before it ends.
const LargestBoard* largestBoard = nullptr;

const LargestBoard& Board() {
  return *largestBoard;
}

int Ratio(const benchmark::State& state) {
  return static_cast<int>(state.range(3));
}

// The client area in the program's own pixels, from the case's size in device pixels; 0 x 0
// stands for the board's own size.
QSize Client(const benchmark::State& state) {
  const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  return size.isEmpty() ? Board().Board() : size / Ratio(state);
}

// An image on memory of its own that starts on a page, as a window's surface shared with the X
// server does. Pictures on the heap may sit a few bytes apart modulo the page size, where
// copying between them stalls on every line (4K aliasing) and the floor would be measured too
// slow.
QImage PageAlignedImage(QSize size) {
  constexpr std::size_t kPage = 4096;
  const std::size_t bytesPerLine = static_cast<std::size_t>(size.width()) * 4;
  const std::size_t bytes =
      (bytesPerLine * static_cast<std::size_t>(size.height()) + kPage - 1) / kPage * kPage;
  auto* data = static_cast<uchar*>(std::aligned_alloc(kPage, bytes));
  if (data == nullptr)
    std::abort();
  return QImage(
      data, size.width(), size.height(), static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32,
      [](void* memory) { std::free(memory); }, data);
}

// The window surface the paint lands on, with the screen's device pixel ratio.
QImage Surface(QSize size, int ratio) {
  QImage surface = PageAlignedImage(size * ratio);
  surface.setDevicePixelRatio(ratio);
  surface.fill(Qt::black);
  return surface;
}

// One paint of the view onto a surface of the client's size, of the whole client area or of the
// board alone.
void PaintView(benchmark::State& state, bool boardOnly) {
  const BoardScene scene = Board().Scene(static_cast<int>(state.range(0)));
  const QSize client = Client(state);
  const QRect board(BoardOrigin(client, Board().Board()), Board().Board());
  QImage surface = Surface(client, Ratio(state));
  for (auto _ : state) {
    QPainter painter(&surface);
    if (boardOnly)
      painter.setClipRect(board);
    PaintClientArea(painter, QPoint(0, 0), scene, client, client, QPoint(0, 0), Ratio(state));
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

void Paint_Whole(benchmark::State& state) {
  PaintView(state, false);
}

void Paint_NewChord(benchmark::State& state) {
  PaintView(state, true);
}

void Paint_CopyFloor(benchmark::State& state) {
  const QSize client = Client(state);
  const int ratio = Ratio(state);
  QImage prepared = PageAlignedImage(client * ratio);
  prepared.setDevicePixelRatio(ratio);
  {
    QPainter painter(&prepared);
    painter.drawImage(QPoint(0, 0),
                      RenderBoardPicture(Board().Scene(0), client, client, QPoint(0, 0), ratio));
  }
  QImage surface = Surface(client, ratio);
  for (auto _ : state) {
    QPainter painter(&surface);
    painter.drawImage(QPoint(0, 0), prepared);
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

// The least any paint of the whole client area does: fill it once with white, as the margins
// are filled.
void Paint_FillFloor(benchmark::State& state) {
  const QSize client = Client(state);
  QImage surface = Surface(client, Ratio(state));
  for (auto _ : state) {
    QPainter painter(&surface);
    painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

// Every byte of `surface` written once, past the caches where the processor allows.
void WriteOnce(QImage& surface) {
  uchar* const bits = surface.bits();
  const auto size = static_cast<std::size_t>(surface.sizeInBytes());
#if defined(__SSE2__)
  const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(bits + at), white);
  _mm_sfence();
  std::memset(bits + at, 0xFF, size - at);
#else
  std::memset(bits, 0xFF, size);
#endif
}

void Paint_WriteFloor(benchmark::State& state) {
  QImage surface = Surface(Client(state), Ratio(state));
  for (auto _ : state) {
    WriteOnce(surface);
    benchmark::DoNotOptimize(surface.constBits());
  }
}

struct ClientSize {
  const char* name;
  int width;
  int height;
};
constexpr ClientSize kClientSizes[] = {
    {"board", 0, 0}, {"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};

constexpr int kRatios[] = {1, 2};

void PaintCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "w", "h", "x"})->Unit(benchmark::kMicrosecond);
  for (const int ratio : kRatios) {
    for (const ClientSize& size : kClientSizes) {
      for (int mode : {0, 2})
        b->Args({mode, size.width, size.height, ratio});
    }
  }
}
void FloorCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "w", "h", "x"})->Unit(benchmark::kMicrosecond);
  for (const int ratio : kRatios) {
    for (const ClientSize& size : kClientSizes)
      b->Args({0, size.width, size.height, ratio});
  }
}

// The whole client area with the board zoomed range(0) times.
void Paint_Zoomed(benchmark::State& state) {
  BoardScene scene = Board().Scene(2);
  scene.look.zoom = static_cast<int>(state.range(0));
  const QSize client(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  QImage surface = Surface(client, 1);
  for (auto _ : state) {
    QPainter painter(&surface);
    PaintClientArea(painter, QPoint(0, 0), scene, client, client, QPoint(0, 0), 1);
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

constexpr int kZooms[] = {1, 4};

void ZoomCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"zoom", "w", "h"})->Unit(benchmark::kMicrosecond);
  for (const int zoom : kZooms) {
    for (const ClientSize& size : kClientSizes) {
      if (size.width > 0)
        b->Args({zoom, size.width, size.height});
    }
  }
}

BENCHMARK(Paint_Whole)->Apply(PaintCases);
BENCHMARK(Paint_Zoomed)->Apply(ZoomCases);
BENCHMARK(Paint_NewChord)->Apply(PaintCases);
BENCHMARK(Paint_CopyFloor)->Apply(FloorCases);
BENCHMARK(Paint_FillFloor)->Apply(FloorCases);
BENCHMARK(Paint_WriteFloor)->Apply(FloorCases);

std::string Case(const char* benchmark, int mode, const ClientSize& size, int ratio) {
  return std::string(benchmark) + "/mode:" + std::to_string(mode) +
         "/w:" + std::to_string(size.width) + "/h:" + std::to_string(size.height) +
         "/x:" + std::to_string(ratio);
}

void PrintZoomRatios(const RatioReporter& reporter) {
  std::printf(
      "\nZoomed paint against one client-sized copy (goal: zoom 4 at 3840x2160 under 1 ms):\n");
  for (const ClientSize& size : kClientSizes) {
    if (size.width == 0)
      continue;
    const std::string floor = Case("Paint_CopyFloor", 0, size, 1);
    const std::string fill = Case("Paint_FillFloor", 0, size, 1);
    for (const int zoom : kZooms) {
      const std::string name = "Paint_Zoomed/zoom:" + std::to_string(zoom) +
                               "/w:" + std::to_string(size.width) +
                               "/h:" + std::to_string(size.height);
      const std::optional<double> ratio = reporter.Ratio(name, floor);
      if (!ratio)
        continue;
      std::printf(
          "%-10s zoom %d  %6.2f x copy  %6.2f x fill   (paint %.3f ms, copy %.3f ms, "
          "fill %.3f ms)\n",
          size.name, zoom, *ratio, reporter.Ratio(name, fill).value_or(0),
          *reporter.NsPerOp(name) / 1e6, *reporter.NsPerOp(floor) / 1e6,
          reporter.NsPerOp(fill).value_or(0) / 1e6);
    }
  }
}

void PrintRatios(const RatioReporter& reporter) {
  std::printf(
      "\nPaint against one client-sized copy (goal: <= 1.5 x, and under 0.5 ms at "
      "3840x2160):\n");
  for (const int x : kRatios) {
    for (const ClientSize& size : kClientSizes) {
      const std::string floor = Case("Paint_CopyFloor", 0, size, x);
      for (const char* paint : {"Paint_Whole", "Paint_NewChord"}) {
        for (int mode : {0, 2}) {
          const std::string name = Case(paint, mode, size, x);
          const std::optional<double> ratio = reporter.Ratio(name, floor);
          if (!ratio)
            continue;
          const std::string fill = Case("Paint_FillFloor", 0, size, x);
          std::printf(
              "%-10s x%d %-15s mode %d  %6.2f x copy  %6.2f x fill   (paint %.3f ms, copy %.3f "
              "ms, fill %.3f ms)\n",
              size.name, x, paint, mode, *ratio, reporter.Ratio(name, fill).value_or(0),
              *reporter.NsPerOp(name) / 1e6, *reporter.NsPerOp(floor) / 1e6,
              reporter.NsPerOp(fill).value_or(0) / 1e6);
        }
      }
    }
  }
  // Only the largest area outgrows the caches; smaller ones are written faster by the fill above.
  std::printf(
      "\nWriting each byte of a 3840x2160 client area once with streaming stores, the fastest "
      "write of it by one core on this machine:\n");
  const ClientSize& largest = kClientSizes[std::size(kClientSizes) - 1];
  for (const int x : kRatios) {
    if (const std::optional<double> ns = reporter.NsPerOp(Case("Paint_WriteFloor", 0, largest, x)))
      std::printf("x%d  %.3f ms (goal of the whole paint: under 0.5 ms)\n", x, *ns / 1e6);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunDrawingBenchmarks(argc, argv, largestBoard, [](const RatioReporter& reporter) {
    PrintRatios(reporter);
    PrintZoomRatios(reporter);
  });
}
