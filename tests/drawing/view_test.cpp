// The fretboard view, drawn for real on the offscreen platform from the test bitmaps: board
// cells, marks, placing, scrolling, repainting, printing and fractional pixel ratios.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include "view_fixture.h"

namespace {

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

TEST_F(ViewTest, EveryBoardPositionShowsItsCell) {
  ExpectBoardCases(1);
}

TEST_F(ViewTest, MarksShowTheChordTonesInEachPointMode) {
  ExpectMarkCases(1);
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

}  // namespace
