// Chord shapes in a chord window of the running program: the keys, the right-click menu and
// Ctrl+click on the board, each given to the main window at a point or as a key, with the real
// application object, views and image strips, at every zoom and on a left-handed neck.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <functional>
#include <vector>

#include "drawing/tvl_view.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"
#include "pointer.h"
#include "qt_print.h"
#include "shell/chord_view.h"
#include "shell/tvl_app.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

const std::string kLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n";
constexpr int kMajor = 0;
constexpr int kMinor = 1;
const QString kIdle = QStringLiteral("ﾚﾃﾞｨ");

class ShapeWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRealProgram(
        kLibrary, {}, "[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=1\r\n", QSize(1000, 760)));
    // Keys reach the accelerators as they do in the running program.
    tvlApp_->InstallInputFilter();
    doc_ = NewWindow();
    main_->RunUserCommand(ID_WINDOW_TILE_HORZ);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_->mainWindow()));
  }

  CChordView& View() const { return *dynamic_cast<CChordView*>(doc_->views().front()); }
  const shapes::ShapeDisplay& Shapes() const { return View().shapeDisplay(); }
  QWidget* Client() const { return View().scrollArea()->viewport(); }
  QWindow* Window() const { return main().mainWindow()->windowHandle(); }
  QString Status() const { return main().statusBar.messageText(); }

  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Client(), key, modifiers);
  }
  // The middle of the cell of fret position `position` on string index `string` (position -1:
  // the tuning label beside the nut) as the board is shown now, in the main window.
  QPoint AtPosition(int position, int string) const {
    const BoardGrid grid = BoardGrid::Of(data().material, tvlApp_->strips, View().Look());
    const QPoint inCell(grid.cell.width() / 2, grid.cell.height() / 2);
    const QPoint client =
        View().BoardTopLeftInClient() + grid.CellOrigin(position + 1, string + 1) + inCell;
    return Client()->mapTo(main().mainWindow(), client);
  }
  void CtrlClick(int position, int string) {
    const QPoint at = AtPosition(position, string);
    QTest::mouseMove(Window(), at);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, at);
  }
  // Picks frets as a player writes them, lowest string first, "x" muting, by Ctrl+click.
  void PickFrets(const std::string& frets) {
    const int strings = static_cast<int>(frets.size());
    for (int k = 0; k < strings; ++k) {
      const char fret = frets[static_cast<std::size_t>(k)];
      CtrlClick(fret == 'x' ? -1 : fret - '0', strings - 1 - k);
    }
  }
  // Right-clicks the board and hands its menu, once it shows, to `act`; the menu closes after.
  void WithMenu(const std::function<void(QMenu&)>& act) {
    QWidget& window = *main().mainWindow();
    EXPECT_TRUE(pointer::WithContextMenu(window, AtPosition(5, 2), act)) << "no menu opened";
  }
  // The visible items from the first shape on.
  static QList<QAction*> ShapeItems(QMenu& menu) {
    QList<QAction*> items;
    for (QAction* action : menu.actions()) {
      if ((!items.isEmpty() || action->data().toUInt() == ids::kFirstShapeItem) &&
          action->isVisible())
        items.append(action);
    }
    return items;
  }
  static void ChooseItem(QMenu& menu, unsigned id) {
    for (QAction* action : menu.actions()) {
      if (!action->isSeparator() && action->data().toUInt() == id) {
        const QPoint at = menu.actionGeometry(action).center();
        QTest::mouseMove(menu.windowHandle(), at);
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        return;
      }
    }
    ADD_FAILURE() << "no item " << id;
  }
  std::vector<shapes::ChordShape> ShapesOf(int root, int chord) const {
    return shapes::FindShapes(
        root, shapes::FoldIntervals(data().chordLibrary[static_cast<std::size_t>(chord)].degree),
        data().material);
  }
  QString ShapeText(int root, int chord, int index) const {
    const std::vector<shapes::ChordShape> found = ShapesOf(root, chord);
    const shapes::ChordShape& shape = found[static_cast<std::size_t>(index)];
    return QStringLiteral("%1  ﾌｨﾝｶﾞｰ %2  (%3/%4)")
        .arg(QString::fromStdString(shapes::FretsText(shape)),
             QString::fromStdString(shapes::FingersText(shape)), QString::number(index + 1),
             QString::number(found.size()));
  }

  // The board as the window shows it now, cut from the client area's own picture.
  QImage ShownBoard() const {
    const QImage client = Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize board = BoardSize(data().material, tvlApp_->strips) * View().Zoom();
    return client.copy(QRect(View().BoardTopLeftInClient(), board));
  }
  // The chart tool's picture of the same board and shape, drawn from the same settings files.
  QImage ChartBoard(int shape) const {
    const QString png = dir_.filePath(QStringLiteral("shape.png"));
    QFile::remove(png);
    QStringList args = {QStringLiteral("--dir"),   dir_.path(),
                        QStringLiteral("--mode"),  QString::number(doc_->pointMode),
                        QStringLiteral("--scale"), QString::number(View().Zoom()),
                        QStringLiteral("--shape"), QString::number(shape)};
    if (data().leftHanded)
      args << QStringLiteral("--left-handed");
    args << QString::number(doc_->root) << QStringLiteral("M") << QStringLiteral("-o") << png;
    QProcess chart;
    chart.start(QStringLiteral(TAVLO_CHART), args);
    EXPECT_TRUE(chart.waitForFinished(60000));
    EXPECT_EQ(chart.exitCode(), 0) << chart.readAllStandardError().toStdString();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }

  CTvlDoc* doc_ = nullptr;
};

TEST_F(ShapeWindowTest, KeysStepThroughTheShapesAroundTheEndsAndEscapeLeaves) {
  EXPECT_EQ(Status(), kIdle);
  EXPECT_EQ(Shapes().Shown(), nullptr);
  Press(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Status(), QStringLiteral("x32010  ﾌｨﾝｶﾞｰ -32-1-  (1/%1)").arg(ShapesOf(0, 0).size()));
  Press(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Status(), ShapeText(0, kMajor, 1));
  Press(Qt::Key_Left, Qt::AltModifier);
  Press(Qt::Key_Left, Qt::AltModifier);
  const int last = static_cast<int>(ShapesOf(0, kMajor).size()) - 1;
  EXPECT_EQ(Status(), ShapeText(0, kMajor, last));
  EXPECT_EQ(Shapes().index(), last);
  Press(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Shapes().index(), 0);
  Press(Qt::Key_Escape);
  EXPECT_EQ(Shapes().Shown(), nullptr);
  EXPECT_EQ(Status(), kIdle);
  // From off, the previous-shape key starts at the last shape.
  Press(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Status(), ShapeText(0, kMajor, last));
}

// The shape's text stands where the idle text would: a prompt shows over it and goes again.
TEST_F(ShapeWindowTest, TheShapesTextComesBackAfterAPrompt) {
  Press(Qt::Key_Right, Qt::AltModifier);
  const QString first = ShapeText(0, kMajor, 0);
  ASSERT_EQ(Status(), first);
  QComboBox* list = chordList().widget();
  pointer::MoveTo(*list);
  tvlApp_->OnIdle();
  EXPECT_EQ(Status(), QStringLiteral("ｺｰﾄﾞﾁｪﾝｼﾞ"));
  pointer::MoveTo(*Client());
  tvlApp_->OnIdle();
  EXPECT_EQ(Status(), first);
  Press(Qt::Key_Escape);
  tvlApp_->OnIdle();
  EXPECT_EQ(Status(), kIdle);
}

TEST_F(ShapeWindowTest, ARootOrChordChangeShowsThatChordsFirstShapeWhileShapesAreOn) {
  Press(Qt::Key_Right, Qt::AltModifier);
  Press(Qt::Key_Right, Qt::AltModifier);
  SelectChord(kMinor);
  EXPECT_EQ(Shapes().index(), 0);
  EXPECT_EQ(Status(), ShapeText(0, kMinor, 0));
  Press(Qt::Key_0, Qt::AltModifier);  // root A
  EXPECT_EQ(Status(), ShapeText(9, kMinor, 0));
  EXPECT_EQ(Status().left(6), QStringLiteral("x02210"));
  // Off, a new chord shows no shape.
  Press(Qt::Key_Escape);
  SelectChord(kMajor);
  EXPECT_EQ(Shapes().Shown(), nullptr);
  EXPECT_EQ(Status(), kIdle);
}

TEST_F(ShapeWindowTest, EachWindowKeepsItsOwnShapeAndSaysItWhenActivated) {
  Press(Qt::Key_Right, Qt::AltModifier);
  CTvlDoc* first = doc_;
  doc_ = NewWindow();
  EXPECT_EQ(Shapes().Shown(), nullptr);
  EXPECT_EQ(Status(), kIdle);
  Activate(first);
  doc_ = first;
  EXPECT_EQ(Status(), ShapeText(0, kMajor, 0));
}

TEST_F(ShapeWindowTest, RightClickMenuListsTheFirstShapesAndOffersTheShapeCommands) {
  const std::vector<shapes::ChordShape> found = ShapesOf(0, kMajor);
  ASSERT_GT(found.size(), ids::kShapeItems);
  WithMenu([&](QMenu& menu) {
    const QList<QAction*> items = ShapeItems(menu);
    QStringList texts;
    for (QAction* action : items)
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QStringList expected;
    for (std::size_t k = 0; k < ids::kShapeItems; ++k)
      expected << QString::fromStdString(shapes::FretsText(found[k]));
    EXPECT_EQ(expected.front(), QStringLiteral("x32010"));
    expected << QStringLiteral("-") << QStringLiteral("次のﾌｫｰﾑ(&N)\tAlt+→")
             << QStringLiteral("前のﾌｫｰﾑ(&V)\tAlt+←") << QStringLiteral("ﾌｫｰﾑ表示の終了(&E)\tEsc")
             << QStringLiteral("押さえたｺｰﾄﾞを表示(&C)");
    EXPECT_EQ(texts, expected);
    // Nothing is shown yet and no frets are picked: leaving and naming have nothing to act on.
    EXPECT_FALSE(items[ids::kShapeItems + 3]->isEnabled());
    EXPECT_FALSE(items.back()->isEnabled());
    ChooseItem(menu, ids::kFirstShapeItem + 2);
  });
  EXPECT_EQ(Status(), ShapeText(0, kMajor, 2));

  // The shown shape is checked the next time.
  WithMenu([&](QMenu& menu) {
    const QList<QAction*> items = ShapeItems(menu);
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    ChooseItem(menu, ids::kEndShapes);
  });
  EXPECT_EQ(Shapes().Shown(), nullptr);
}

TEST_F(ShapeWindowTest, AChordWithoutShapesListsNoneAndSaysSo) {
  // Two strings cannot hold the three tones of a major triad.
  data().material.stringCount = 2;
  WithMenu([&](QMenu& menu) {
    EXPECT_TRUE(ShapeItems(menu).isEmpty());
    for (QAction* action : menu.actions()) {
      const unsigned id = action->data().toUInt();
      if (id >= ids::kFirstShapeItem && id <= ids::kLastShapeItem) {
        EXPECT_FALSE(action->isVisible()) << id;
      }
    }
  });
  Press(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Status(), QStringLiteral("このｺｰﾄﾞのﾌｫｰﾑはありません"));
}

TEST_F(ShapeWindowTest, CtrlClickPicksFretsAtEveryZoomAndOnALeftHandedNeck) {
  struct LookCase {
    int zoom;
    bool leftHanded;
  };
  for (const LookCase c :
       {LookCase{1, false}, LookCase{2, false}, LookCase{1, true}, LookCase{2, true}}) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " left " << c.leftHanded);
    Press(Qt::Key_Escape);
    View().SetZoom(c.zoom);
    if (data().leftHanded != c.leftHanded)
      main().RunUserCommand(ids::kLeftHanded);
    PickFrets("x02210");
    EXPECT_EQ(Shapes().mode(), shapes::ShapeDisplay::Mode::kPicked);
    EXPECT_EQ(Status(), QStringLiteral("x02210  ｺｰﾄﾞ Am"));
    // Ctrl+click on a picked fret mutes its string again, and so does the tuning label.
    CtrlClick(1, 1);
    EXPECT_EQ(Status(), QStringLiteral("x022x0  ｺｰﾄﾞなし (E A)"));
    CtrlClick(1, 1);
    CtrlClick(-1, 0);
    EXPECT_EQ(Status(), QStringLiteral("x0221x  ｺｰﾄﾞ Am"));
    // A click without Ctrl picks nothing; the last fret position is no place to pick.
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, AtPosition(3, 0));
    CtrlClick(15, 0);
    EXPECT_EQ(Status(), QStringLiteral("x0221x  ｺｰﾄﾞ Am"));
    // With no string sounding there are no notes to list.
    PickFrets("xxxxxx");
    EXPECT_EQ(Status(), QStringLiteral("xxxxxx  ｺｰﾄﾞなし"));
  }
}

TEST_F(ShapeWindowTest, ShowingThePickedChordChangesTheWindowsChordAndKeepsTheFrets) {
  Press(Qt::Key_Right, Qt::AltModifier);  // x32010 on C major: picking goes on from it
  CtrlClick(0, 4);
  CtrlClick(2, 2);
  CtrlClick(2, 1);
  ASSERT_EQ(Status(), QStringLiteral("x02220  ｺｰﾄﾞ AM"));
  WithMenu([&](QMenu& menu) { ChooseItem(menu, ids::kShowPickedChord); });
  EXPECT_EQ(doc_->root, 9);
  EXPECT_EQ(doc_->chordIndex, kMajor);
  EXPECT_EQ(doc_->GetTitle(), "AM");
  EXPECT_EQ(Shapes().mode(), shapes::ShapeDisplay::Mode::kPicked);
  EXPECT_EQ(Status(), QStringLiteral("x02220  ｺｰﾄﾞ AM"));
  // Stepping now goes through the new chord's shapes.
  Press(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Status(), ShapeText(9, kMajor, 0));
}

TEST_F(ShapeWindowTest, TheWindowShowsTheShapeAsTheChartToolDrawsIt) {
  struct ShownCase {
    int root;
    int shape;  // from 1, as the chart tool counts
    int zoom;
    bool leftHanded;
  };
  // C major's x32010 (crosses and rings) and F major's barre, at both zooms and hands.
  for (const ShownCase c : {ShownCase{0, 1, 1, false}, ShownCase{5, 1, 2, false},
                            ShownCase{0, 2, 1, true}, ShownCase{5, 1, 2, true}}) {
    SCOPED_TRACE(testing::Message() << "root " << c.root << " shape " << c.shape << " zoom "
                                    << c.zoom << " left " << c.leftHanded);
    View().SetZoom(c.zoom);
    if (data().leftHanded != c.leftHanded)
      main().RunUserCommand(ids::kLeftHanded);
    Press(Qt::Key_Escape);
    main().RunUserCommand(ids::kFirstRoot + static_cast<unsigned>(c.root));
    for (int k = 0; k < c.shape; ++k)
      Press(Qt::Key_Right, Qt::AltModifier);
    const QImage chart = ChartBoard(c.shape);
    ASSERT_FALSE(chart.isNull());
    EXPECT_TRUE(ShownBoard() == chart);
  }
}

TEST_F(ShapeWindowTest, PrintingDrawsTheShapeTheWindowShows) {
  const auto printed = [this] {
    QImage page(View().GetClientRect().size(), QImage::Format_RGB32);
    QPainter painter(&page);
    CDC dc(painter, true);
    View().OnDraw(&dc);
    return page;
  };
  const QImage plain = printed();
  Press(Qt::Key_Right, Qt::AltModifier);
  const QImage shown = printed();
  EXPECT_FALSE(plain == shown);
  EXPECT_TRUE(shown == Client()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace testing_shell
