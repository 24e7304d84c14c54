// The image strips and the fretboard view, drawn for real on the offscreen platform. The strips
// are cut from test bitmaps whose every cell is different, and every expectation is a strip cell
// drawn by itself, so a cell drawn at the wrong place, from the wrong strip or with the wrong
// index shows up as a pixel difference. The tests named HighDensity* run a second time on a
// screen of twice the pixel density (QT_SCALE_FACTOR=2, see CMakeLists.txt), where the view
// draws from the doubled strips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <optional>
#include <set>
#include <vector>

#include "board/image_strips.h"
#include "drawing/tvl_view.h"
#include "framework/app.h"
#include "framework/document.h"
#include "model/app_data.h"
#include "model/chord_marks.h"
#include "resources/resource_ids.h"

namespace {

// A document with a chord, as the view draws a chord window's document.
class ChordDocument : public CDocument, public ChordMarks {};

constexpr int kCellW = 24;
constexpr int kCellH = 20;
constexpr QRgb kMaskBlue = 0xFF0000FF;

// Board cell k: a gradient whose red channel names the cell. Never the mask colour. At scale 2
// the cells are twice as large and every pixel of a cell still differs from its neighbours.
QImage BoardBitmap(int width, int scale = 1) {
  const int cellW = kCellW * scale;
  QImage image(width, kCellH * scale, QImage::Format_RGB32);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < image.height(); ++y)
      image.setPixel(x, y, qRgb((x / cellW) * 6, 40 + (x % cellW) * 8 / scale, 40 + y * 9 / scale));
  }
  return image;
}

// Mark cell k of strip `mode`: a patterned square on the mask colour, so only the square covers
// the board.
QImage MarkBitmap(int width, int mode, int scale = 1) {
  const int cellWidth = width / 24;
  QImage image(width, kCellH * scale, QImage::Format_RGB32);
  image.fill(kMaskBlue);
  for (int x = 0; x < width; ++x) {
    const int inCell = x % cellWidth;
    for (int y = 4 * scale; y < 16 * scale; ++y) {
      if (inCell >= 4 * scale && inCell < 16 * scale)
        image.setPixel(x, y,
                       qRgb(60 + (x / cellWidth) * 8, 60 + mode * 60, inCell * 10 / scale + y));
    }
  }
  return image;
}

struct BitmapSet {
  int boardWidth = 960;
  int markWidth = 480;
  std::optional<unsigned> missing;
  int scale = 1;
};

// The doubled test bitmaps: twice the size each way.
constexpr BitmapSet kDoubled{1920, 960, std::nullopt, 2};

TvlStrips::BitmapLoader LoaderFor(BitmapSet set) {
  return [set](unsigned id) -> QImage {
    if (set.missing == id)
      return {};
    switch (id) {
      case ids::kBoardBitmap:
        return BoardBitmap(set.boardWidth, set.scale);
      case ids::kRomanMarkBitmap:
        return MarkBitmap(set.markWidth, 0, set.scale);
      case ids::kArabicMarkBitmap:
        return MarkBitmap(set.markWidth, 1, set.scale);
      case ids::kNoteMarkBitmap:
        return MarkBitmap(set.markWidth, 2, set.scale);
      default:
        return {};
    }
  };
}

QImage White(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// One board cell as it must look: the board strip's cell `board` (none when -1) with cell `mark`
// of mark strip `strip` over it (none when -1), on white, in the strips' cell size.
QImage ExpectedCell(const StripSet& strips, int board, int strip = -1, int mark = -1) {
  QImage cell = White(strips.boardStrip->cellSize());
  QPainter painter(&cell);
  strips.boardStrip->Draw(painter, board, QPoint(0, 0));
  if (strip >= 0)
    strips.markStrips[static_cast<std::size_t>(strip)]->Draw(painter, mark, QPoint(0, 0));
  return cell;
}

// In device pixels: a high-density grab counts each of its pixels.
QImage AsRgb(const QImage& image) {
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  rgb.setDevicePixelRatio(1);
  return rgb;
}

// The messages that strips tell their user, as string ids.
struct ToldMessages {
  explicit ToldMessages(TvlStrips& strips) {
    strips.tellUser = [this](unsigned messageId) { messages.push_back(messageId); };
  }
  std::vector<unsigned> messages;
};

// ---------------------------------------------------------------------------------------------
// Image strips

TEST(ImageStrips, CellsAreCutFromTheBitmapsWithBlueTransparent) {
  TvlStrips strips;
  strips.loadBitmap = LoaderFor({});
  ASSERT_TRUE(strips.CreateImageStrips());
  EXPECT_EQ(strips.boardStrip->cellWidth, 24);
  EXPECT_EQ(strips.boardStrip->cellHeight, 20);
  EXPECT_EQ(strips.boardStrip->GetImageCount(), 40);
  for (int mode = 0; mode < 3; ++mode) {
    const ImageStrip& strip = *strips.markStrips[static_cast<std::size_t>(mode)];
    EXPECT_EQ(strip.cellWidth, 20);
    EXPECT_EQ(strip.cellHeight, 20);
    EXPECT_EQ(strip.GetImageCount(), 24);
    // Cell 23 drawn on white is the bitmap's last cell with its blue turned white.
    QImage drawn = White(QSize(20, 20));
    QPainter painter(&drawn);
    strip.Draw(painter, 23, QPoint(0, 0));
    painter.end();
    QImage expected = MarkBitmap(480, mode).copy(23 * 20, 0, 20, 20);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (expected.pixel(x, y) == kMaskBlue)
          expected.setPixel(x, y, qRgb(255, 255, 255));
      }
    }
    EXPECT_EQ(AsRgb(drawn), expected) << "mode " << mode;
  }
  QImage board = White(QSize(24, 20));
  QPainter painter(&board);
  strips.boardStrip->Draw(painter, 39, QPoint(0, 0));
  painter.end();
  EXPECT_EQ(board, BoardBitmap(960).copy(39 * 24, 0, 24, 20));
}

struct WidthCase {
  int boardWidth;
  int markWidth;
  int boardCells;
  int markCellWidth;
};

TEST(ImageStrips, CellCountsFollowTheBitmapWidths) {
  const WidthCase cases[] = {
      {960, 490, 40, 20},  // the mark bitmap's last 10 pixels are left over
      {960, 470, 40, 19},
      {900, 480, 37, 20},  // fret numbers 22 to 24 missing
  };
  for (const WidthCase& c : cases) {
    TvlStrips strips;
    strips.loadBitmap = LoaderFor({c.boardWidth, c.markWidth, std::nullopt});
    ASSERT_TRUE(strips.CreateImageStrips());
    EXPECT_EQ(strips.boardStrip->cellWidth, 24);
    EXPECT_EQ(strips.boardStrip->GetImageCount(), c.boardCells);
    for (const auto& strip : strips.markStrips) {
      EXPECT_EQ(strip->cellWidth, c.markCellWidth) << c.markWidth;
      EXPECT_EQ(strip->GetImageCount(), 24) << c.markWidth;
    }
  }
}

TEST(ImageStrips, AMissingBitmapStopsWithoutMessageKeepingTheStripsBeforeIt) {
  struct Case {
    unsigned missing;
    int made;  // board strip first, then the mark strips
  };
  const Case cases[] = {{ids::kBoardBitmap, 0},
                        {ids::kRomanMarkBitmap, 1},
                        {ids::kArabicMarkBitmap, 2},
                        {ids::kNoteMarkBitmap, 3}};
  for (const Case& c : cases) {
    TvlStrips strips;
    ToldMessages told(strips);
    strips.loadBitmap = LoaderFor({960, 480, c.missing});
    EXPECT_FALSE(strips.CreateImageStrips());
    EXPECT_TRUE(told.messages.empty());
    const bool made[] = {strips.boardStrip != nullptr, strips.markStrips[0] != nullptr,
                         strips.markStrips[1] != nullptr, strips.markStrips[2] != nullptr};
    for (int slot = 0; slot < 4; ++slot)
      EXPECT_EQ(made[slot], slot < c.made) << "missing " << c.missing << ", slot " << slot;
    strips.DestroyImageStrips();
    strips.DestroyImageStrips();
    EXPECT_EQ(strips.boardStrip, nullptr);
    EXPECT_EQ(strips.markStrips[0], nullptr);
  }
}

TEST(ImageStrips, AMemoryOrResourceErrorReleasesEverythingAndTellsTheUser) {
  struct Case {
    unsigned failing;
    bool outOfMemory;
  };
  const Case cases[] = {
      {ids::kBoardBitmap, true}, {ids::kArabicMarkBitmap, true}, {ids::kNoteMarkBitmap, false}};
  for (const Case& c : cases) {
    TvlStrips strips;
    ToldMessages told(strips);
    strips.loadBitmap = [c, load = LoaderFor({})](unsigned id) {
      if (id == c.failing) {
        if (c.outOfMemory)
          throw std::bad_alloc();
        throw ResourceError("unusable bitmap");
      }
      return load(id);
    };
    EXPECT_FALSE(strips.CreateImageStrips());
    EXPECT_EQ(strips.boardStrip, nullptr);
    for (const auto& strip : strips.markStrips)
      EXPECT_EQ(strip, nullptr);
    EXPECT_EQ(told.messages, std::vector<unsigned>{ids::kBitmapError}) << c.failing;
  }
}

TEST(ImageStrips, TheProgramsBitmapsGiveFullStrips) {
  TvlStrips strips;
  ASSERT_TRUE(strips.CreateImageStrips());
  EXPECT_EQ(QSize(strips.boardStrip->cellWidth, strips.boardStrip->cellHeight), QSize(24, 20));
  EXPECT_EQ(strips.boardStrip->GetImageCount(), 40);
  for (const auto& strip : strips.markStrips) {
    EXPECT_EQ(QSize(strip->cellWidth, strip->cellHeight), QSize(20, 20));
    EXPECT_EQ(strip->GetImageCount(), 24);
  }
}

TEST(ImageStrips, DestroyingEmptySlotsDoesNothing) {
  TvlStrips strips;
  strips.DestroyImageStrips();
  strips.loadBitmap = LoaderFor({});
  ASSERT_TRUE(strips.CreateImageStrips());
  strips.DestroyImageStrips();
  strips.DestroyImageStrips();
  EXPECT_EQ(strips.boardStrip, nullptr);
  EXPECT_EQ(strips.markStrips[2], nullptr);
}

TEST(ImageStrips, DoubledStripsHaveCellsTwiceTheSize) {
  TvlStrips strips;
  strips.loadBitmap = LoaderFor({});
  strips.loadDoubledBitmap = LoaderFor(kDoubled);
  ASSERT_TRUE(strips.CreateImageStrips());
  const ImageStrip& board = *strips.Doubled().boardStrip;
  EXPECT_EQ(QSize(board.cellWidth, board.cellHeight), QSize(48, 40));
  EXPECT_EQ(board.GetImageCount(), 40);
  for (const auto& strip : strips.Doubled().markStrips) {
    EXPECT_EQ(QSize(strip->cellWidth, strip->cellHeight), QSize(40, 40));
    EXPECT_EQ(strip->GetImageCount(), 24);
  }
  EXPECT_EQ(ExpectedCell(strips.Doubled(), 39), BoardBitmap(1920, 2).copy(39 * 48, 0, 48, 40));
  strips.DestroyImageStrips();
  EXPECT_EQ(strips.Doubled().boardStrip, nullptr);
  EXPECT_EQ(strips.Doubled().markStrips[2], nullptr);
}

// The doubled strips are an extra: without one of them the program starts as before, with no
// doubled strips at all, and every screen uses the strips of the program's own size.
TEST(ImageStrips, AMissingDoubledBitmapLeavesNoDoubledStripsAndNoFailure) {
  for (const unsigned missing : {ids::kBoardBitmap, ids::kRomanMarkBitmap, ids::kNoteMarkBitmap}) {
    TvlStrips strips;
    ToldMessages told(strips);
    strips.loadBitmap = LoaderFor({});
    strips.loadDoubledBitmap = LoaderFor({1920, 960, missing, 2});
    EXPECT_TRUE(strips.CreateImageStrips()) << missing;
    EXPECT_TRUE(told.messages.empty());
    EXPECT_NE(strips.markStrips[2], nullptr);
    EXPECT_EQ(strips.Doubled().boardStrip, nullptr) << missing;
    for (const auto& strip : strips.Doubled().markStrips)
      EXPECT_EQ(strip, nullptr) << missing;
    EXPECT_EQ(strips.ScaleFor(2.0), 1);
  }
}

// A screen of ordinary density never reads the doubled bitmaps; the first question from a denser
// one reads all four, once, and new strips read them again.
TEST(ImageStrips, DoubledBitmapsAreReadWhenFirstAskedFor) {
  TvlStrips strips;
  int reads = 0;
  strips.loadBitmap = LoaderFor({});
  strips.loadDoubledBitmap = [&reads](unsigned id) {
    ++reads;
    return LoaderFor(kDoubled)(id);
  };
  ASSERT_TRUE(strips.CreateImageStrips());
  EXPECT_EQ(strips.ScaleFor(1.0), 1);
  EXPECT_EQ(strips.ScaleFor(1.49), 1);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(strips.ScaleFor(2.0), 2);
  EXPECT_EQ(strips.ScaleFor(1.5), 2);
  EXPECT_EQ(reads, 4);
  ASSERT_TRUE(strips.CreateImageStrips());
  EXPECT_NE(strips.Doubled().boardStrip, nullptr);
  EXPECT_EQ(reads, 8);
  strips.DestroyImageStrips();
  EXPECT_EQ(strips.Doubled().boardStrip, nullptr);
  EXPECT_EQ(reads, 8);
}

TEST(ImageStrips, TheScaleFollowsTheDevicePixelRatio) {
  TvlStrips strips;
  strips.loadBitmap = LoaderFor({});
  strips.loadDoubledBitmap = LoaderFor(kDoubled);
  ASSERT_TRUE(strips.CreateImageStrips());
  struct Case {
    double ratio;
    int scale;
  };
  for (const Case& c : {Case{1.0, 1}, Case{1.25, 1}, Case{1.49, 1}, Case{1.5, 2}, Case{1.75, 2},
                        Case{2.0, 2}, Case{3.0, 2}}) {
    EXPECT_EQ(strips.ScaleFor(c.ratio), c.scale) << c.ratio;
  }
  // Doubled bitmaps of the wrong size would misplace every cell; they are not used.
  strips.DestroyImageStrips();
  strips.loadDoubledBitmap = LoaderFor({1440, 720, std::nullopt, 1});
  ASSERT_TRUE(strips.CreateImageStrips());
  EXPECT_NE(strips.Doubled().boardStrip, nullptr);
  EXPECT_EQ(strips.ScaleFor(2.0), 1);
}

TEST(ImageStrips, TheProgramsDoubledBitmapsGiveFullStrips) {
  TvlStrips strips;
  ASSERT_TRUE(strips.CreateImageStrips());
  ASSERT_NE(strips.Doubled().boardStrip, nullptr);
  EXPECT_EQ(strips.Doubled().boardStrip->cellSize(), QSize(48, 40));
  EXPECT_EQ(strips.Doubled().boardStrip->GetImageCount(), 40);
  for (const auto& strip : strips.Doubled().markStrips) {
    EXPECT_EQ(strip->cellSize(), QSize(40, 40));
    EXPECT_EQ(strip->GetImageCount(), 24);
  }
  EXPECT_EQ(strips.ScaleFor(2.0), 2);
}

// ---------------------------------------------------------------------------------------------
// Fretboard view

MaterialRecord Instrument(int strings, int frets) {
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
  // The cell at board row `row` and column `col` as the client area shows it.
  QImage CellAt(const QImage& picture, int row, int col) {
    const QPoint scroll = view->GetScrollPosition();
    return picture.copy(view->boardLeft - scroll.x() + col * kCellW,
                        view->boardTop - scroll.y() + row * kCellH, kCellW, kCellH);
  }

  TvlAppData data;
  TvlStrips strips;
  std::unique_ptr<ChordDocument> doc;
  std::unique_ptr<CTvlView> view;
};

TEST_F(ViewTest, ScrollRangeIsAFixedStartUntilTheFirstSizeChangeThenTheBoard) {
  struct Case {
    int strings, frets;
    QSize board;
  };
  for (const Case& c : {Case{6, 15, {408, 140}}, Case{12, 24, {624, 260}}, Case{1, 1, {72, 40}}}) {
    data.material = Instrument(c.strings, c.frets);
    Open();
    EXPECT_EQ(view->GetTotalSize(), QSize(100, 100));
    Show(QSize(900, 500));
    EXPECT_EQ(view->GetTotalSize(), c.board);
    EXPECT_EQ(BoardSize(data.material, strips), c.board);
  }
}

struct BoardCase {
  int row, col;
  int board;  // -1: white
};

// On 6 strings tuned E B G D A D flat with 24 frets.
constexpr BoardCase kBoardCases[] = {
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

constexpr MarkCase kMarkCases[] = {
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

MaterialRecord SixStringsTwentyFourFrets() {
  MaterialRecord material = Instrument(6, 24);
  material.tuning = {4, 11, 7, 2, 9, 1, 0, 0, 0, 0, 0, 0};
  return material;
}

TEST_F(ViewTest, EveryBoardPositionShowsItsCell) {
  data.material = SixStringsTwentyFourFrets();
  Show(QSize(800, 400));
  const QImage picture = Picture();
  for (const BoardCase& c : kBoardCases) {
    const QImage expected =
        c.board < 0 ? White(QSize(kCellW, kCellH)) : ExpectedCell(strips, c.board);
    EXPECT_EQ(CellAt(picture, c.row, c.col), expected) << "row " << c.row << " col " << c.col;
  }
}

TEST_F(ViewTest, MarksShowTheChordTonesInEachPointMode) {
  Show(QSize(600, 300));
  for (const MarkCase& c : kMarkCases) {
    doc->fretMarks = {};
    doc->fretMarks[static_cast<std::size_t>(c.fret)][0] = c.value;
    doc->pointMode = c.mode;
    doc->root = c.root;
    const QImage picture = Picture();
    const QImage expected = ExpectedCell(strips, c.board, c.strip, c.cell);
    EXPECT_EQ(CellAt(picture, 1, c.fret + 1), expected)
        << "mode " << c.mode << " value " << c.value << " fret " << c.fret;
    // Every other string stays unmarked.
    EXPECT_EQ(CellAt(picture, 2, c.fret + 1), ExpectedCell(strips, c.board));
  }
}

TEST_F(ViewTest, TheLastFretPositionIsNeverMarked) {
  doc->pointMode = 0;
  for (auto& row : doc->fretMarks)
    row.fill(5);
  Show(QSize(600, 300));
  const QImage picture = Picture();
  for (int string = 1; string <= 6; ++string) {
    EXPECT_EQ(CellAt(picture, string, 15), ExpectedCell(strips, 0, 0, 4));  // fret 14
    EXPECT_EQ(CellAt(picture, string, 16), ExpectedCell(strips, 1));        // fret 15
  }
}

TEST_F(ViewTest, TheBoardIsCentredOnTheOuterRectangle) {
  Show(QSize(700, 400));
  const QSize client = Client();
  ASSERT_LT(client.width(), 700);  // the frame lies between outer rectangle and client area
  EXPECT_EQ(view->boardLeft, 350 - 204);
  EXPECT_EQ(view->boardTop, 200 - 70);
  const QImage picture = Picture();
  EXPECT_EQ(picture.size(), client);
  EXPECT_EQ(picture.copy(146, 130 + kCellH, kCellW, kCellH), ExpectedCell(strips, 4 + 4));
  EXPECT_EQ(picture.copy(0, 0, 146, client.height()), White(QSize(146, client.height())));
}

TEST_F(ViewTest, ANarrowWindowScrollsToTheBoardsRightHandColumns) {
  Show(QSize(300, 200));
  EXPECT_EQ(view->boardLeft, 0);
  EXPECT_EQ(view->boardTop, 100 - 70);
  const QSize client = Client();
  QScrollBar& bar = *Area().horizontalScrollBar();
  EXPECT_EQ(bar.maximum(), 408 - client.width());
  ScrollTo(QPoint(bar.maximum(), 0));
  const QImage picture = Picture();
  // Fret number 15 ends at the client area's right edge.
  EXPECT_EQ(picture.copy(client.width() - kCellW, 30, kCellW, kCellH), ExpectedCell(strips, 30));
  EXPECT_EQ(CellAt(picture, 6, 16), ExpectedCell(strips, 1));
}

TEST_F(ViewTest, AnOuterRectangleAsWideAsTheBoardAroundANarrowerClientArea) {
  Show(QSize(420, 120));
  const QSize client = Client();
  ASSERT_LT(client.width(), 408);
  EXPECT_TRUE(Area().horizontalScrollBar()->isVisible());
  EXPECT_EQ(view->boardLeft, 210 - 204);
  EXPECT_EQ(view->boardTop, 0);
  ScrollTo(QPoint(Area().horizontalScrollBar()->maximum(), 0));
  EXPECT_EQ(view->GetScrollPosition().x(), 408 - client.width());
  // Fret number 15, the board's last column, loses its last boardLeft pixels beyond the edge.
  const QImage picture = Picture();
  const int visible = kCellW - view->boardLeft;
  EXPECT_EQ(picture.copy(client.width() - visible, 0, visible, kCellH),
            ExpectedCell(strips, 30).copy(0, 0, visible, kCellH));
}

TEST_F(ViewTest, TheViewPaintsWhatThePictureFunctionRenders) {
  data.material = Instrument(12, 24);
  doc->pointMode = 2;
  doc->root = 9;
  for (std::size_t j = 0; j < 24; ++j)
    doc->fretMarks[j].fill(static_cast<int>(j % 3));
  Show(QSize(500, 200));
  ScrollTo(QPoint(37, 21));
  const BoardScene scene{data.material, strips, doc->fretMarks, 2, 9};
  EXPECT_EQ(Picture(), RenderBoardPicture(scene, QSize(500, 200), Client(), QPoint(37, 21)));
}

// After a document update the window's surface, which keeps what earlier paints left, must show
// the same picture as a paint from nothing, whatever part of it the update repainted.
TEST_F(ViewTest, TheWindowShowsTheWholeNewPictureAfterEveryUpdate) {
  struct Case {
    const char* what;
    int strings, frets;
    std::int32_t firstTuning;
    std::int32_t mode, root, mark;
  };
  const Case cases[] = {
      {"a new chord", 6, 15, 4, 0, 0, 5},
      {"a new point mode", 6, 15, 4, 2, 0, 5},
      {"a new root", 6, 15, 4, 2, 7, 5},
      {"a retuned string on a board of the same size", 6, 15, 9, 2, 7, 5},
      {"a smaller board", 4, 12, 9, 1, 0, 3},
      {"a larger board", 12, 24, 9, 1, 0, 3},
      {"no marks", 12, 24, 9, 1, 0, 0},
  };
  Show(QSize(700, 400));
  for (const Case& c : cases) {
    data.material = Instrument(c.strings, c.frets);
    data.material.tuning[0] = c.firstTuning;
    doc->pointMode = c.mode;
    doc->root = c.root;
    for (std::size_t j = 0; j < doc->fretMarks.size(); ++j)
      doc->fretMarks[j].fill(j % 2 == 0 ? c.mark : 0);
    doc->UpdateAllViews(nullptr);
    QApplication::processEvents();
    // The offscreen platform's grab reads the window's surface as the paints left it.
    const QImage shown =
        AsRgb(QGuiApplication::primaryScreen()->grabWindow(Area().winId()).toImage());
    const QPoint client = Area().viewport()->mapTo(&Area(), QPoint(0, 0));
    const BoardScene scene{data.material, strips, doc->fretMarks, c.mode, c.root};
    EXPECT_EQ(shown.copy(QRect(client, Client())),
              RenderBoardPicture(scene, QSize(700, 400), Client(), QPoint(0, 0)))
        << c.what;
  }
}

TEST_F(ViewTest, AMissingBoardCellDrawsNothing) {
  MakeStrips({38 * kCellW, 480, std::nullopt});  // no fret numbers 23 and 24
  data.material = Instrument(6, 24);
  Show(QSize(800, 300));
  const QImage picture = Picture();
  EXPECT_EQ(CellAt(picture, 0, 23), ExpectedCell(strips, 37));
  EXPECT_EQ(CellAt(picture, 0, 24), White(QSize(kCellW, kCellH)));
  EXPECT_EQ(CellAt(picture, 0, 25), White(QSize(kCellW, kCellH)));
}

// Printing draws the same picture with no scroll offset, at the page's top-left corner.
TEST_F(ViewTest, PrintingIgnoresTheScrollPosition) {
  doc->pointMode = 1;
  doc->fretMarks[2][3] = 7;
  Show(QSize(300, 120));
  const QImage unscrolled = Picture();
  ScrollTo(QPoint(50, 10));
  ASSERT_EQ(view->GetScrollPosition(), QPoint(50, 10));
  QImage page = White(Client() + QSize(40, 40));
  {
    QPainter painter(&page);
    CDC dc(painter, true);
    CPrintInfo info;
    view->OnPrepareDC(&dc, &info);
    view->OnPrint(&dc, &info);
  }
  EXPECT_EQ(page.copy(QRect(QPoint(0, 0), Client())), unscrolled);

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("board.pdf"));
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  view->PrintTo(printer, false);
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // One picture of the client area's size.
  EXPECT_TRUE(bytes.contains(QStringLiteral("/Width %1").arg(Client().width()).toLatin1()));
  EXPECT_TRUE(bytes.contains(QStringLiteral("/Height %1").arg(Client().height()).toLatin1()));
}

// Between whole ratios the picture is the nearest strip's, scaled pixel by nearest pixel: every
// device pixel has a colour of that picture, none is smoothed between two.
TEST_F(ViewTest, FractionalRatiosScaleTheNearestStripsPictureWithoutSmoothing) {
  strips.DestroyImageStrips();
  strips.loadDoubledBitmap = LoaderFor(kDoubled);
  ASSERT_TRUE(strips.CreateImageStrips());
  doc->pointMode = 0;
  doc->fretMarks[2][1] = 5;
  Show(QSize(500, 220));
  const BoardScene scene{data.material, strips, doc->fretMarks, 0, 0};
  for (const double ratio : {1.25, 1.5, 1.75, 3.0}) {
    SCOPED_TRACE(ratio);
    const QImage source = AsRgb(RenderBoardPicture(scene, QSize(500, 220), Client(), {}, ratio));
    EXPECT_EQ(source.size(), Client() * strips.ScaleFor(ratio));
    std::set<QRgb> colours;
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x)
        colours.insert(source.pixel(x, y));
    }
    QImage device(Client() * ratio, QImage::Format_RGB32);
    device.setDevicePixelRatio(ratio);
    device.fill(Qt::black);
    {
      QPainter painter(&device);
      CDC dc(painter, false);
      view->OnPrepareDC(&dc, nullptr);
      view->OnDraw(&dc);
    }
    int foreign = 0;
    for (int y = 0; y < device.height(); ++y) {
      for (int x = 0; x < device.width(); ++x)
        foreign += colours.contains(device.pixel(x, y)) ? 0 : 1;
    }
    EXPECT_EQ(foreign, 0);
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
  // Board row `row`, column `col` of the grab, in device pixels.
  QImage DeviceCellAt(const QImage& picture, int row, int col) {
    const QPoint scroll = view->GetScrollPosition();
    const QPoint topLeft(view->boardLeft - scroll.x() + col * kCellW,
                         view->boardTop - scroll.y() + row * kCellH);
    return picture.copy(QRect(topLeft * 2, QSize(kCellW, kCellH) * 2));
  }
};

TEST_F(HighDensityViewTest, EveryBoardPositionShowsItsDoubledCell) {
  data.material = SixStringsTwentyFourFrets();
  Show(QSize(800, 400));
  const QImage picture = Picture();
  ASSERT_EQ(picture.size(), Client() * 2);
  for (const BoardCase& c : kBoardCases) {
    const QImage expected = c.board < 0 ? White(QSize(2 * kCellW, 2 * kCellH))
                                        : ExpectedCell(strips.Doubled(), c.board);
    EXPECT_EQ(DeviceCellAt(picture, c.row, c.col), expected) << "row " << c.row << " col " << c.col;
  }
}

TEST_F(HighDensityViewTest, MarksShowTheDoubledCellsInEachPointMode) {
  Show(QSize(600, 300));
  for (const MarkCase& c : kMarkCases) {
    doc->fretMarks = {};
    doc->fretMarks[static_cast<std::size_t>(c.fret)][0] = c.value;
    doc->pointMode = c.mode;
    doc->root = c.root;
    const QImage picture = Picture();
    EXPECT_EQ(DeviceCellAt(picture, 1, c.fret + 1),
              ExpectedCell(strips.Doubled(), c.board, c.strip, c.cell))
        << "mode " << c.mode << " value " << c.value << " fret " << c.fret;
    EXPECT_EQ(DeviceCellAt(picture, 2, c.fret + 1), ExpectedCell(strips.Doubled(), c.board));
  }
}

// The board cell that the rules put at board row `row`, column `col`, with its mark; -1 for
// white.
struct ComposedCell {
  int board = -1;
  int mark = -1;
};

ComposedCell ComposeByTheRules(const MaterialRecord& m, const ChordMarks& doc, int row, int col) {
  ComposedCell cell;
  if (row == 0) {
    cell.board = col >= 2 ? 15 + (col - 1) : -1;
    return cell;
  }
  const int i = row - 1;
  if (col == 0) {
    cell.board = 4 + m.tuning[static_cast<std::size_t>(i)];
    return cell;
  }
  const int p = col - 1;
  cell.board = p == 0 ? 3 : p % 12 == 0 ? 2 : std::set{3, 5, 7, 9}.contains(p % 12) ? 1 : 0;
  const int v =
      p < m.fretCount ? doc.fretMarks[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)] : 0;
  if (v >= 1 && v <= 24) {
    const int pitch = (m.tuning[static_cast<std::size_t>(i)] + p) % 12;
    cell.mark = doc.pointMode != 2 ? v - 1 : pitch == doc.root ? pitch + 12 : pitch;
  }
  return cell;
}

// The program's own doubled artwork, composed cell by cell, in a centred and a scrolled window.
TEST_F(HighDensityViewTest, TheProgramsDoubledStripsComposeTheBoardCellByCell) {
  strips.DestroyImageStrips();
  strips.loadBitmap = TvlStrips::LoadResourceBitmap;
  strips.loadDoubledBitmap = TvlStrips::LoadDoubledResourceBitmap;
  ASSERT_TRUE(strips.CreateImageStrips());
  data.material = Instrument(6, 15);
  data.material.tuning = {4, 11, 7, 2, 9, 4, 0, 0, 0, 0, 0, 0};
  for (std::size_t j = 0; j < 15; ++j) {
    for (std::size_t i = 0; i < 6; ++i)
      doc->fretMarks[j][i] = static_cast<int>((j * 7 + i * 5) % 26);
  }
  doc->root = 7;
  struct Case {
    QSize window;
    QPoint scroll;
  };
  for (const Case& w : {Case{{700, 300}, {}}, Case{{260, 120}, {90, 40}}}) {
    Show(w.window);
    ScrollTo(w.scroll);
    for (const int mode : {0, 1, 2}) {
      doc->pointMode = mode;
      const QImage picture = Picture();
      for (int row = 0; row <= 6; ++row) {
        for (int col = 0; col <= 16; ++col) {
          const ComposedCell c = ComposeByTheRules(data.material, *doc, row, col);
          const QImage expected =
              c.board < 0 ? White(QSize(48, 40))
                          : ExpectedCell(strips.Doubled(), c.board, c.mark < 0 ? -1 : mode, c.mark);
          // Only the part of the cell that the client area shows.
          const QPoint scroll = view->GetScrollPosition();
          const QRect place(QPoint(view->boardLeft - scroll.x() + col * kCellW,
                                   view->boardTop - scroll.y() + row * kCellH) *
                                2,
                            QSize(48, 40));
          const QRect shown = place.intersected(picture.rect());
          if (shown.isEmpty())
            continue;
          EXPECT_EQ(picture.copy(shown), expected.copy(shown.translated(-place.topLeft())))
              << "window " << w.window.width() << " mode " << mode << " row " << row << " col "
              << col;
        }
      }
    }
  }
}

}  // namespace
