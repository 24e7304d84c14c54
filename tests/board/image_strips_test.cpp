// The image strips, cut from the test bitmaps on the offscreen platform, and from the program's
// own bitmaps.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "board/image_strips.h"
#include "resources/resource_ids.h"
#include "strip_bitmaps.h"

namespace {

// The messages that strips tell their user, as string ids.
struct ToldMessages {
  explicit ToldMessages(TvlStrips& strips) {
    strips.tellUser = [this](unsigned messageId) { messages.push_back(messageId); };
  }
  std::vector<unsigned> messages;
};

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

// The cells of `list` from `first` on, drawn over a background of many colours side by side.
QImage DrawnCells(const CImageList& list, int first = 0) {
  const QSize cell = list.cellSize();
  const int count = list.GetImageCount() - first;
  QImage drawn(QSize(cell.width() * count, cell.height()), QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x)
      drawn.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
  }
  QPainter painter(&drawn);
  for (int k = 0; k < count; ++k)
    list.Draw(painter, first + k, QPoint(k * cell.width(), 0));
  return drawn;
}

// The cells of a bitmap of opaque 32-bit pixels, added first to a list, are the same pixels
// whatever the bitmap's format and whether cells came before them: masked and opaque strips,
// and a bitmap taller than the cells.
TEST(ImageStrips, CellsAreTheSameWhateverTheBitmapsFormatAndPlace) {
  const QImage bitmaps[] = {MarkBitmap(480, 1), BoardBitmap(960),
                            MarkBitmap(480, 2).copy(0, 0, 480, 27)};
  const QColor mask(kMaskBlue);
  for (const QImage& bitmap : bitmaps) {
    const QSize cell(bitmap.width() == 960 ? 24 : 20, 20);
    auto list = [&cell] {
      auto made = std::make_unique<CImageList>();
      made->Create(cell.width(), cell.height(), ILC_MASK | ILC_COLOR8, 24, 24);
      return made;
    };
    const auto first = list();
    ASSERT_EQ(first->AddMasked(bitmap, mask), 0);
    const auto converted = list();
    ASSERT_EQ(converted->AddMasked(bitmap.convertToFormat(QImage::Format_ARGB32), mask), 0);
    EXPECT_EQ(DrawnCells(*first), DrawnCells(*converted)) << bitmap.width();
    // Behind cells of another bitmap.
    const auto second = list();
    ASSERT_EQ(second->AddMasked(White(QSize(cell.width() * 2, cell.height())), mask), 0);
    ASSERT_EQ(second->AddMasked(bitmap, mask), 2);
    EXPECT_EQ(DrawnCells(*second, 2), DrawnCells(*first)) << bitmap.width();
  }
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

// Every bitmap is read and checked at start-up; a mark strip reads its bitmap again when one of
// its cells is first drawn, and only then. A bitmap that fails to come again leaves that strip's
// cells drawing nothing, and the other strips as they are.
TEST(ImageStrips, AMarkStripReadsItsBitmapAgainAtItsFirstDraw) {
  TvlStrips strips;
  std::vector<unsigned> reads;
  bool failAgain = false;
  strips.loadBitmap = [&reads, &failAgain, load = LoaderFor({})](unsigned id) {
    reads.push_back(id);
    if (failAgain && id == ids::kNoteMarkBitmap)
      throw ResourceError("unusable bitmap");
    return load(id);
  };
  ASSERT_TRUE(strips.CreateImageStrips());
  EXPECT_EQ(reads, (std::vector<unsigned>{ids::kBoardBitmap, ids::kRomanMarkBitmap,
                                          ids::kArabicMarkBitmap, ids::kNoteMarkBitmap}));
  reads.clear();
  const auto drawCell = [&strips](int mode, int cell) {
    QImage drawn = White(QSize(20, 20));
    QPainter painter(&drawn);
    strips.markStrips[static_cast<std::size_t>(mode)]->Draw(painter, cell, QPoint(0, 0));
    painter.end();
    return drawn;
  };
  const QImage first = drawCell(1, 5);
  EXPECT_NE(first, White(QSize(20, 20)));
  EXPECT_EQ(drawCell(1, 5), first);
  drawCell(1, 6);
  EXPECT_EQ(reads, std::vector<unsigned>{ids::kArabicMarkBitmap});
  failAgain = true;
  EXPECT_EQ(drawCell(2, 5), White(QSize(20, 20)));
  EXPECT_EQ(drawCell(2, 5), White(QSize(20, 20)));  // asked once, not at every draw
  EXPECT_EQ(reads, (std::vector<unsigned>{ids::kArabicMarkBitmap, ids::kNoteMarkBitmap}));
  EXPECT_EQ(strips.markStrips[2]->GetImageCount(), 24);
  EXPECT_EQ(drawCell(1, 5), first);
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

}  // namespace
