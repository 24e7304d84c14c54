// The board zoomed and mirrored, drawn from the program's own strips on the offscreen platform.
// A zoomed board is compared with the doubled strips' own picture, which the high-density view
// tests check cell by cell; a mirrored board with the normal one, cell by cell.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>
#include <optional>

#include "board/board_render.h"
#include "board/image_strips.h"
#include "board/shape_overlay.h"
#include "model/material.h"

namespace {

class BoardLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(strips.CreateImageStrips());
    ASSERT_NE(strips.Doubled().boardStrip, nullptr);
    // Every kind of mark, an empty position and values beyond the strips.
    for (int j = 0; j < kMaxFrets; ++j) {
      for (int i = 0; i < kMaxStrings; ++i)
        marks[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = (i * 7 + j) % 26;
    }
  }
  void TearDown() override { strips.DestroyImageStrips(); }

  BoardScene Scene(int mode, BoardLook look) const {
    return {material, strips, marks, mode, 4, look};
  }
  QSize Board() const { return BoardSize(material, strips); }

  // The picture's pixels alone, whatever device pixel ratio it was made for.
  static QImage Pixels(QImage picture) {
    picture.setDevicePixelRatio(1);
    return picture.convertToFormat(QImage::Format_RGB32);
  }
  static QSet<QRgb> Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x)
        colours.insert(image.pixel(x, y));
    }
    return colours;
  }

  MaterialRecord material;  // 6 strings, 24 frets
  TvlStrips strips;
  FretMarks marks{};
};

// Window, client area and scroll position of a chord window at zoom 1, in even sizes, so that
// the same window twice as large centres the board on the same device pixels.
struct Placement {
  const char* name;
  QSize window;
  QSize client;
  QPoint scroll;
};
const Placement kPlacements[] = {
    {"centred", QSize(900, 400), QSize(880, 380), QPoint(0, 0)},
    {"scrolled", QSize(300, 120), QSize(280, 100), QPoint(46, 18)},
};

// The paint copies a picture of the board with its marks composed once per scene: each change of
// what the scene shows must show in the next paint, which is then what drawing the layers one by
// one gives.
TEST_F(BoardLookTest, EveryChangeOfTheSceneShowsInTheNextPaint) {
  shapes::ChordShape shape;
  shape.stringCount = 6;
  shape.frets = {0, 1, 0, 2, 3, shapes::kMuted};
  shapes::ChordShape barred = shape;
  barred.frets = {1, 1, 2, 3, 3, 1};
  barred.barre = {1, 0, 5};
  MaterialRecord retuned = material;
  retuned.tuning[0] = (retuned.tuning[0] + 1) % 12;
  FretMarks moved = marks;
  moved[3][2] = moved[3][2] % 25 + 1;
  struct Step {
    const char* change;
    const MaterialRecord* material;
    const FretMarks* marks;
    int mode;
    int root;
    bool leftHanded;
    const shapes::ChordShape* shape;
  };
  const Step steps[] = {
      {"first", &material, &marks, 0, 4, false, nullptr},
      {"one mark", &material, &moved, 0, 4, false, nullptr},
      {"point mode", &material, &moved, 2, 4, false, nullptr},
      {"root", &material, &moved, 2, 7, false, nullptr},
      {"hand", &material, &moved, 2, 7, true, nullptr},
      {"shape shown", &material, &moved, 2, 7, true, &shape},
      {"another shape", &material, &moved, 2, 7, true, &barred},
      {"tuning", &retuned, &moved, 2, 7, true, &barred},
      {"shape gone", &retuned, &moved, 2, 7, true, nullptr},
      {"back to the first", &material, &marks, 0, 4, false, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    const BoardScene scene{*step.material,       strips,    *step.marks, step.mode, step.root,
                           {1, step.leftHanded}, step.shape};
    const QSize board = BoardSize(*step.material, strips);
    QImage painted(board, QImage::Format_RGB32);
    {
      QPainter painter(&painted);
      PaintClientArea(painter, QPoint(0, 0), scene, board, board, QPoint(0, 0));
    }
    QImage layered(board, QImage::Format_RGB32);
    layered.fill(Qt::white);
    {
      QPainter painter(&layered);
      DrawBoard(painter, QPoint(0, 0), *step.material, strips, step.leftHanded);
      DrawShapeUnderMarks(painter, QPoint(0, 0), scene, strips);
      DrawMarks(painter, QPoint(0, 0), scene);
      DrawShapeOverMarks(painter, QPoint(0, 0), scene, strips);
    }
    EXPECT_EQ(painted, layered);
    // The chart tool's single picture, which draws the bare board straight, is the same.
    EXPECT_EQ(RenderSingleBoardPicture(scene), layered);
  }
}

TEST_F(BoardLookTest, ZoomTwoIsTheDoubledStripsPixelForPixel) {
  for (const Placement& p : kPlacements) {
    for (int mode = 0; mode < kMarkStripCount; ++mode) {
      SCOPED_TRACE(testing::Message() << p.name << " mode " << mode);
      const QImage zoomed =
          RenderBoardPicture(Scene(mode, {2, false}), p.window * 2, p.client * 2, p.scroll * 2);
      const QImage dense = RenderBoardPicture(Scene(mode, {}), p.window, p.client, p.scroll, 2);
      ASSERT_EQ(zoomed.size(), p.client * 2);
      EXPECT_TRUE(Pixels(zoomed) == Pixels(dense));
    }
  }
}

TEST_F(BoardLookTest, ZoomFourDoublesEveryPixelOfZoomTwo) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    const QImage two =
        Pixels(RenderBoardPicture(Scene(2, {2, true}), p.window * 2, p.client * 2, p.scroll * 2));
    const QImage doubled =
        two.scaled(two.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage four =
        RenderBoardPicture(Scene(2, {4, true}), p.window * 4, p.client * 4, p.scroll * 4);
    EXPECT_TRUE(Pixels(four) == doubled);
    // Zoom 2 on a screen of twice the density is those same device pixels.
    const QImage dense =
        RenderBoardPicture(Scene(2, {2, true}), p.window * 2, p.client * 2, p.scroll * 2, 2);
    EXPECT_TRUE(Pixels(dense) == doubled);
  }
}

TEST_F(BoardLookTest, ZoomThreeIsTheDoubledArtworkNeverSmoothed) {
  const QSize board = Board();
  const QImage two = Pixels(RenderBoardPicture(Scene(0, {2, false}), board * 2, board * 2, {}));
  EXPECT_EQ(Pixels(RenderSingleBoardPicture(Scene(0, {2, false}))), two);
  const QImage three = Pixels(RenderBoardPicture(Scene(0, {3, false}), board * 3, board * 3, {}));
  ASSERT_EQ(three.size(), board * 3);
  // Nearest pixels only: no colour that the doubled picture does not have.
  const QSet<QRgb> allowed = Colours(two);
  const QSet<QRgb> shown = Colours(three);
  EXPECT_TRUE(allowed.contains(shown));
  // And not the 1x pixels tripled: the doubled strips' finer detail is there.
  const QImage one = Pixels(RenderBoardPicture(Scene(0, {}), board, board, {}));
  EXPECT_FALSE(three == one.scaled(board * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

TEST_F(BoardLookTest, LeftHandedBoardIsTheNormalBoardWithItsColumnsReversed) {
  for (int zoom : {1, 2, 4}) {
    for (int mode = 0; mode < kMarkStripCount; ++mode) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " mode " << mode);
      const QSize board = Board() * zoom;
      const QImage normal =
          Pixels(RenderBoardPicture(Scene(mode, {zoom, false}), board, board, {}));
      const QImage mirrored =
          Pixels(RenderBoardPicture(Scene(mode, {zoom, true}), board, board, {}));
      const BoardGrid grid = BoardGrid::Of(material, strips, {zoom, true});
      ASSERT_EQ(grid.columns * grid.cell.width(), board.width());
      for (int column = 0; column < grid.columns; ++column) {
        const int shown = grid.columns - 1 - column;
        const QRect from(column * grid.cell.width(), 0, grid.cell.width(), board.height());
        const QRect to(shown * grid.cell.width(), 0, grid.cell.width(), board.height());
        EXPECT_TRUE(normal.copy(from) == mirrored.copy(to)) << "column " << column;
      }
      // The string names are at the right, and nothing of them is left at the left.
      EXPECT_FALSE(normal.copy(0, 0, grid.cell.width(), board.height()) ==
                   mirrored.copy(0, 0, grid.cell.width(), board.height()));
    }
  }
}

TEST_F(BoardLookTest, EveryPointOfACellFindsThatCellInBothHands) {
  for (const BoardLook look : {BoardLook{1, false}, BoardLook{1, true}, BoardLook{3, true}}) {
    SCOPED_TRACE(testing::Message() << "zoom " << look.zoom << " left " << look.leftHanded);
    const BoardGrid grid = BoardGrid::Of(material, strips, look);
    EXPECT_EQ(grid.cell, QSize(24, 20) * look.zoom);
    EXPECT_EQ(grid.columns, material.fretCount + 2);
    EXPECT_EQ(grid.rows, material.stringCount + 1);
    // The labels' column is at the left of a right-handed board, at the right of a left-handed.
    EXPECT_EQ(grid.CellOrigin(0, 1).x(),
              look.leftHanded ? (grid.columns - 1) * grid.cell.width() : 0);
    for (int column = 0; column < grid.columns; ++column) {
      for (int row = 0; row < grid.rows; ++row) {
        const QPoint origin = grid.CellOrigin(column, row);
        for (const QPoint inside :
             {QPoint(0, 0), QPoint(grid.cell.width() - 1, grid.cell.height() - 1)})
          EXPECT_EQ(grid.CellAt(origin + inside), std::optional<QPoint>(QPoint(column, row)));
      }
    }
    const QSize board(grid.columns * grid.cell.width(), grid.rows * grid.cell.height());
    for (const QPoint outside :
         {QPoint(-1, 0), QPoint(0, -1), QPoint(board.width(), 0), QPoint(0, board.height())})
      EXPECT_EQ(grid.CellAt(outside), std::nullopt);
  }
}

}  // namespace
