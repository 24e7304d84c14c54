// A chord shape over the board, drawn from the program's own strips on the offscreen platform at
// zoom 1 and 2 and on a left-handed neck: the shape's marks as they were, every other mark dimmed
// over the bare board, a cross and a ring beside the nut, the barre between the barred marks.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <vector>

#include "board/board_render.h"
#include "board/image_strips.h"
#include "board/shape_overlay.h"
#include "model/chord_marks.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"

namespace {

struct Look {
  const char* name;
  BoardLook look;
};
const Look kLooks[] = {
    {"zoom 1", {1, false}},
    {"zoom 2", {2, false}},
    {"left-handed", {1, true}},
    {"left-handed zoom 2", {2, true}},
};

bool IsShapeRed(QRgb pixel) {
  return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}
bool IsBarreDark(QRgb pixel) {
  return qRed(pixel) < 70 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

class ShapeOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(strips.CreateImageStrips());
    major.degree[0] = 1;
    major.degree[4] = 5;
    major.degree[7] = 8;
  }
  void TearDown() override { strips.DestroyImageStrips(); }

  shapes::ChordShape FirstShape(int root) {
    ComputeFretMarks(major, root, material, marks);
    return shapes::FindShapes(root, shapes::FoldIntervals(major.degree), material).front();
  }
  // The board as a chord window exactly its size shows it: with the shape, with the plain marks,
  // and bare (no marks at all).
  QImage Render(BoardLook look, const shapes::ChordShape* shape, int mode = 1) const {
    const BoardScene scene{material, strips, marks, mode, 0, look, shape};
    const QSize board = BoardSize(material, strips) * look.zoom;
    return RenderBoardPicture(scene, board, board, QPoint(0, 0))
        .convertToFormat(QImage::Format_RGB32);
  }
  // Calls check(x, y) for every pixel of grid cell (column, row), or of its left or right half.
  template <class Check>
  static void ForCell(const BoardGrid& grid, int column, int row, Check check, int half = 0) {
    const QPoint origin = grid.CellOrigin(column, row);
    const int width = grid.cell.width();
    const int from = half > 0 ? width / 2 : 0;
    const int to = half < 0 ? width / 2 : width;
    for (int y = 0; y < grid.cell.height(); ++y) {
      for (int x = from; x < to; ++x)
        check(origin.x() + x, origin.y() + y);
    }
  }

  MaterialRecord material;  // a standard guitar, 24 frets
  TvlStrips strips;
  ChordRecord major{};
  FretMarks marks{};
};

TEST_F(ShapeOverlayTest, ShapeMarksStayAndOtherMarksAreDimmedOverTheBareBoard) {
  const shapes::ChordShape shape = FirstShape(0);
  ASSERT_EQ(shapes::FretsText(shape), "x32010");
  for (const Look& l : kLooks) {
    SCOPED_TRACE(l.name);
    const QImage shown = Render(l.look, &shape);
    const QImage plain = Render(l.look, nullptr);
    const QImage bare = Render(l.look, nullptr, -1);
    const BoardGrid grid = BoardGrid::Of(material, strips, l.look);
    int kept = 0;
    int dimmed = 0;
    for (int i = 0; i < material.stringCount; ++i) {
      for (int j = 0; j < material.fretCount; ++j) {
        if (marks[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] == 0)
          continue;
        const bool own = shape.frets[static_cast<std::size_t>(i)] == j;
        (own ? kept : dimmed) += 1;
        int wrong = 0;
        ForCell(grid, j + 1, i + 1, [&](int x, int y) {
          const QRgb got = shown.pixel(x, y);
          if (own) {
            wrong += got != plain.pixel(x, y);
            return;
          }
          // The dimmed share of the mark over the bare board, within the painter's rounding.
          const auto near = [&](int value, int mark, int board) {
            return std::abs(value -
                            (mark * kDimmedMarkOpacity + board * (1 - kDimmedMarkOpacity))) <= 3;
          };
          const QRgb m = plain.pixel(x, y);
          const QRgb b = bare.pixel(x, y);
          const bool ok = near(qRed(got), qRed(m), qRed(b)) &&
                          near(qGreen(got), qGreen(m), qGreen(b)) &&
                          near(qBlue(got), qBlue(m), qBlue(b));
          wrong += !ok;
        });
        EXPECT_EQ(wrong, 0) << "string " << i + 1 << " fret " << j;
      }
    }
    EXPECT_EQ(kept, 5);
    EXPECT_GT(dimmed, 25);
  }
}

TEST_F(ShapeOverlayTest, MutedStringsGetACrossAndOpenOnesARingBesideTheNut) {
  const shapes::ChordShape shape = FirstShape(0);  // x32010
  for (const Look& l : kLooks) {
    SCOPED_TRACE(l.name);
    const QImage shown = Render(l.look, &shape);
    const QImage plain = Render(l.look, nullptr);
    const BoardGrid grid = BoardGrid::Of(material, strips, l.look);
    // The half of the tuning label next to the nut: the right one, or the left when mirrored.
    const int nutSide = l.look.leftHanded ? -1 : 1;
    for (int i = 0; i < material.stringCount; ++i) {
      const int fret = shape.frets[static_cast<std::size_t>(i)];
      SCOPED_TRACE(testing::Message() << "string " << i + 1 << " fret " << fret);
      int red = 0;
      int changedAway = 0;
      ForCell(
          grid, 0, i + 1,
          [&](int x, int y) {
            red += IsShapeRed(shown.pixel(x, y)) && !IsShapeRed(plain.pixel(x, y));
          },
          nutSide);
      ForCell(
          grid, 0, i + 1,
          [&](int x, int y) { changedAway += shown.pixel(x, y) != plain.pixel(x, y); }, -nutSide);
      EXPECT_EQ(changedAway, 0);  // the label's letters stay as they are
      if (fret > 0) {
        EXPECT_EQ(red, 0);
        continue;
      }
      EXPECT_GT(red, 6 * l.look.zoom);
      // A ring is hollow, a cross is not: the spot's middle tells them apart.
      const QPoint cell = grid.CellOrigin(0, i + 1);
      const int middleX =
          cell.x() + static_cast<int>(grid.cell.width() * (l.look.leftHanded ? 0.21 : 0.79));
      const int middleY = cell.y() + grid.cell.height() / 2;
      EXPECT_EQ(IsShapeRed(shown.pixel(middleX, middleY)), fret == shapes::kMuted);
    }
  }
}

TEST_F(ShapeOverlayTest, ABarreShowsBetweenTheBarredMarksAndNowhereElse) {
  const shapes::ChordShape shape = FirstShape(5);
  ASSERT_EQ(shapes::FretsText(shape), "133211");
  ASSERT_TRUE(shape.HasBarre());
  for (const Look& l : kLooks) {
    SCOPED_TRACE(l.name);
    const QImage shown = Render(l.look, &shape);
    const QImage withoutBarre = [&] {
      shapes::ChordShape bare = shape;
      bare.barre = {};
      return Render(l.look, &bare);
    }();
    const BoardGrid grid = BoardGrid::Of(material, strips, l.look);
    // Between each two barred strings, at the middle of the barre's column.
    for (int i = shape.barre.firstString; i < shape.barre.lastString; ++i) {
      const QPoint below = grid.CellOrigin(shape.barre.fret + 1, i + 2);
      const int x = below.x() + grid.cell.width() / 2;
      int dark = 0;
      for (int y = below.y() - grid.cell.height() / 4; y < below.y() + grid.cell.height() / 4; ++y)
        dark += IsBarreDark(shown.pixel(x, y)) && !IsBarreDark(withoutBarre.pixel(x, y));
      EXPECT_GT(dark, 0) << "between strings " << i + 1 << " and " << i + 2;
    }
    // Only the barre's column changes.
    int changedElsewhere = 0;
    for (int column = 0; column < grid.columns; ++column) {
      if (column == shape.barre.fret + 1)
        continue;
      for (int row = 0; row < grid.rows; ++row)
        ForCell(grid, column, row, [&](int x, int y) {
          changedElsewhere += shown.pixel(x, y) != withoutBarre.pixel(x, y);
        });
    }
    EXPECT_EQ(changedElsewhere, 0);
  }
}

// A screen of twice the pixel density draws the shape from the doubled strips exactly as zoom 2
// does, barre, crosses and rings included.
TEST_F(ShapeOverlayTest, OnADenseScreenTheShapeIsZoomTwosPixelForPixel) {
  for (const int root : {0, 5}) {
    const shapes::ChordShape shape = FirstShape(root);
    for (const bool leftHanded : {false, true}) {
      SCOPED_TRACE(testing::Message() << "root " << root << " left " << leftHanded);
      const BoardScene zoomed{material, strips, marks, 1, 0, {2, leftHanded}, &shape};
      const BoardScene dense{material, strips, marks, 1, 0, {1, leftHanded}, &shape};
      const QSize board = BoardSize(material, strips);
      QImage densePicture = RenderBoardPicture(dense, board, board, QPoint(0, 0), 2);
      densePicture.setDevicePixelRatio(1);
      const QImage zoomedPicture = RenderBoardPicture(zoomed, board * 2, board * 2, QPoint(0, 0));
      EXPECT_TRUE(densePicture.convertToFormat(QImage::Format_RGB32) ==
                  zoomedPicture.convertToFormat(QImage::Format_RGB32));
    }
  }
}

TEST_F(ShapeOverlayTest, APickedFretOnNoChordToneShowsTheNoteSoundingThere) {
  FirstShape(0);
  shapes::ChordShape picked;
  picked.stringCount = 6;
  picked.frets = {1, 1, 0, 2, 3, shapes::kMuted};  // x32011: F on string 1 is no tone of C
  for (const Look& l : kLooks) {
    SCOPED_TRACE(l.name);
    const QImage shown = Render(l.look, &picked);
    const QImage plain = Render(l.look, nullptr);
    const BoardGrid grid = BoardGrid::Of(material, strips, l.look);
    int changed = 0;
    ForCell(grid, 2, 1, [&](int x, int y) { changed += shown.pixel(x, y) != plain.pixel(x, y); });
    EXPECT_GT(changed, grid.cell.width() * grid.cell.height() / 4);
  }
  // The mark is the note-name strip's F, as in note-name mode.
  FretMarks withF = marks;
  withF[1][0] = 1;
  std::swap(marks, withF);
  const QImage named = Render({}, nullptr, 2);
  std::swap(marks, withF);
  const QImage shown = Render({}, &picked, 2);
  const BoardGrid grid = BoardGrid::Of(material, strips);
  int differ = 0;
  ForCell(grid, 2, 1, [&](int x, int y) { differ += shown.pixel(x, y) != named.pixel(x, y); });
  EXPECT_EQ(differ, 0);
}

}  // namespace
