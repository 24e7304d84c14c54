#pragma once
// A chord window's view on its own, shown on the offscreen platform and drawn from the test
// bitmaps, and the board and mark cases every screen density must show. The tests named
// HighDensity* run a second time on a screen of twice the pixel density (QT_SCALE_FACTOR=2, see
// CMakeLists.txt), where the view draws from the doubled strips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <memory>

#include "board/image_strips.h"
#include "drawing/tvl_view.h"
#include "framework/document.h"
#include "model/app_data.h"
#include "model/chord_marks.h"
#include "strip_bitmaps.h"

// A document with a chord, as the view draws a chord window's document.
class ChordDocument : public CDocument, public ChordMarks {};

inline MaterialRecord Instrument(int strings, int frets) {
  MaterialRecord material;
  material.stringCount = strings;
  material.fretCount = frets;
  material.name = "TEST";
  return material;
}

// A chord window's view on its own, shown on the offscreen platform.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.material = Instrument(6, 15);
    MakeStrips({});
    Open();
  }
  void TearDown() override { Close(); }

  void MakeStrips(BitmapSet set) {
    strips.DestroyImageStrips();
    strips.loadBitmap = LoaderFor(set);
    ASSERT_TRUE(strips.CreateImageStrips());
  }
  // A new document with an empty grid and its view, before the view's window has a size.
  void Open() {
    Close();
    doc = std::make_unique<ChordDocument>();
    view = std::make_unique<CTvlView>(data, strips);
    view->AttachDocument(doc.get());
    view->CreateWidget(nullptr);
    view->OnInitialUpdate();
  }
  void Close() {
    view.reset();
    doc.reset();
  }
  void Show(QSize outer) {
    Area().resize(outer);
    Area().show();
    QApplication::processEvents();
  }

  QAbstractScrollArea& Area() { return *view->scrollArea(); }
  QSize Client() { return Area().viewport()->size(); }
  QImage Picture() { return AsRgb(Area().viewport()->grab().toImage()); }
  void ScrollTo(QPoint position) {
    view->ScrollToPosition(position);
    QApplication::processEvents();
  }
  // The cell at board row `row` and column `col` as the client area shows it, in device pixels:
  // `scale` times the size on a screen of that density.
  QImage CellAt(const QImage& picture, int row, int col, int scale = 1) {
    const QPoint scroll = view->GetScrollPosition();
    const QPoint topLeft(view->boardLeft - scroll.x() + col * kCellW,
                         view->boardTop - scroll.y() + row * kCellH);
    return picture.copy(QRect(topLeft * scale, QSize(kCellW, kCellH) * scale));
  }

  // Every board case shows its cell of the strips drawn at `scale`.
  void ExpectBoardCases(int scale);
  // Every mark case shows its mark over its board cell, of the strips drawn at `scale`, and
  // leaves the other strings unmarked.
  void ExpectMarkCases(int scale);

  TvlAppData data;
  TvlStrips strips;
  std::unique_ptr<ChordDocument> doc;
  std::unique_ptr<CTvlView> view;
};

struct BoardCase {
  int row, col;
  int board;  // -1: white
};

// On 6 strings tuned E B G D A D flat with 24 frets.
inline constexpr BoardCase kBoardCases[] = {
    {0, 0, -1},    {0, 1, -1},      // the corner above the labels and the nut stays white
    {0, 2, 16},    {0, 25, 39},     // fret numbers 1 and 24
    {0, 12, 26},   {1, 0, 4 + 4},   // fret number 11; string 1 tuned E
    {6, 0, 4 + 1}, {2, 0, 4 + 11},  // D flat, B
    {1, 1, 3},     {6, 1, 3},       // the nut
    {1, 2, 0},     {3, 3, 0},       // frets 1, 2
    {2, 4, 1},     {4, 6, 1},       // frets 3, 5
    {5, 8, 1},     {6, 10, 1},      // frets 7, 9
    {1, 13, 2},    {6, 25, 2},      // frets 12, 24
    {1, 12, 0},    {1, 14, 0},      // frets 11, 13
    {3, 16, 1},    {7, 5, -1},      // fret 15; below the last string
    {1, 26, -1},   {0, -1, -1},     // right and left of the board
};

struct MarkCase {
  int mode;
  int value;
  int root;
  int fret;   // position j on string 1, tuned E
  int board;  // the board cell under the mark
  int strip;  // -1: no mark
  int cell;
};

inline constexpr MarkCase kMarkCases[] = {
    {0, 5, 0, 2, 0, 0, 4},                             // III
    {1, 5, 0, 2, 0, 1, 4},                             // 3
    {0, 24, 0, 2, 0, 0, 23}, {1, 24, 0, 2, 0, 1, 23},  // 14
    {0, 1, 0, 0, 3, 0, 0},   {1, 1, 0, 14, 0, 1, 0},   // on the nut, on fret 14
    {2, 1, 0, 8, 0, 2, 12},                            // C on red: the root
    {2, 8, 0, 3, 1, 2, 7},                             // G
    {2, 3, 7, 3, 1, 2, 19},                            // G on red when G is the root
    {2, 5, 2, 0, 3, 2, 4},                             // E
    {2, 24, 0, 13, 0, 2, 5},  // F: whatever the value, mode 2 names the note
    {0, 25, 0, 2, 0, -1, 0}, {1, 25, 0, 2, 0, -1, 0}, {2, 25, 0, 2, 0, -1, 0},
    {0, -1, 0, 2, 0, -1, 0}, {0, 0, 0, 12, 2, -1, 0}, {3, 5, 0, 2, 0, -1, 0},
    {-1, 5, 0, 2, 0, -1, 0}, {7, 1, 0, 8, 0, -1, 0},
};

inline MaterialRecord SixStringsTwentyFourFrets() {
  MaterialRecord material = Instrument(6, 24);
  material.tuning = {4, 11, 7, 2, 9, 1, 0, 0, 0, 0, 0, 0};
  return material;
}

inline void ViewTest::ExpectBoardCases(int scale) {
  const StripSet& drawn = strips.StripsAt(scale);
  data.material = SixStringsTwentyFourFrets();
  Show(QSize(800, 400));
  const QImage picture = Picture();
  ASSERT_EQ(picture.size(), Client() * scale);
  for (const BoardCase& c : kBoardCases) {
    const QImage expected =
        c.board < 0 ? White(QSize(kCellW, kCellH) * scale) : ExpectedCell(drawn, c.board);
    EXPECT_EQ(CellAt(picture, c.row, c.col, scale), expected)
        << "row " << c.row << " col " << c.col;
  }
}

inline void ViewTest::ExpectMarkCases(int scale) {
  const StripSet& drawn = strips.StripsAt(scale);
  Show(QSize(600, 300));
  for (const MarkCase& c : kMarkCases) {
    doc->fretMarks = {};
    doc->fretMarks[static_cast<std::size_t>(c.fret)][0] = c.value;
    doc->pointMode = c.mode;
    doc->root = c.root;
    const QImage picture = Picture();
    EXPECT_EQ(CellAt(picture, 1, c.fret + 1, scale), ExpectedCell(drawn, c.board, c.strip, c.cell))
        << "mode " << c.mode << " value " << c.value << " fret " << c.fret;
    // Every other string stays unmarked.
    EXPECT_EQ(CellAt(picture, 2, c.fret + 1, scale), ExpectedCell(drawn, c.board));
  }
}

// On a screen of twice the density: the grab holds twice the pixels, and each board position
// shows the doubled strips' cell, at twice its place.
class HighDensityViewTest : public ViewTest {
 protected:
  void SetUp() override {
    if (qApp->devicePixelRatio() < 1.5)
      GTEST_SKIP() << "needs a high-density screen: run with QT_SCALE_FACTOR=2 (view_test_2x)";
    ViewTest::SetUp();
    strips.DestroyImageStrips();
    strips.loadDoubledBitmap = LoaderFor(kDoubled);
    ASSERT_TRUE(strips.CreateImageStrips());
  }
};
