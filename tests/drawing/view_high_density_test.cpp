// The fretboard view on a screen of twice the pixel density, where it draws from the doubled
// strips. Skipped on an ordinary screen; view_test_2x runs them (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "board/board_render.h"
#include "view_fixture.h"

namespace {

TEST_F(HighDensityViewTest, EveryBoardPositionShowsItsDoubledCell) {
  ExpectBoardCases(2);
}

TEST_F(HighDensityViewTest, MarksShowTheDoubledCellsInEachPointMode) {
  ExpectMarkCases(2);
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

// A board four times as large on a dense screen is tens of megabytes: walking through the zooms
// keeps the picture in use and, beside it, only what fits the budget.
TEST_F(HighDensityViewTest, ZoomingKeepsBoardPicturesWithinTheirBudget) {
  data.material = SixStringsTwentyFourFrets();
  Show(QSize(800, 400));
  for (const int zoom : {1, 4, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    view->SetZoom(zoom);
    const QImage picture = Picture();
    const QSize device = BoardSize(data.material, strips) * zoom * 2;
    const qsizetype inUse = qsizetype{device.width()} * device.height() * 4;
    EXPECT_GE(KeptBoardPictureBytes(), inUse);
    EXPECT_LE(KeptBoardPictureBytes(), std::max(inUse, kKeptPictureBytes));
  }
}

}  // namespace
