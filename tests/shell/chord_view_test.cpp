// The board's zoom and hand in the running program: Ctrl with the wheel and the keys, the
// right-click menu with its check marks, "fit" following the window, new windows and the
// settings file.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "drawing/tvl_view.h"
#include "pointer.h"
#include "shell/chord_view.h"
#include "shell/startup.h"
#include "shell/tvl_app.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

const std::string kLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n";
// 6 strings and 15 frets: a board of 17 x 24 by 7 x 20 pixels.
const std::string kPresets =
    "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\n";
const QSize kBoard(17 * 24, 7 * 20);

// The running program with the real application object, chord views and image strips.
class ChordViewTest : public ShellFixture {
 protected:
  void SetUp() override { Start("[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=1\r\n"); }

  void Start(const std::string& appIni) {
    ASSERT_NO_FATAL_FAILURE(StartRealProgram(kLibrary, kPresets, appIni, QSize(1000, 760)));
    tvlApp_->InstallInputFilter();
    NewWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_->mainWindow()));
  }
  // Ends the run as the program does: the settings are saved.
  void Exit() {
    tvlApp_->data.ExchangeSettings(false);
    tvlApp_.reset();
  }

  CChordView& View() const { return *dynamic_cast<CChordView*>(ActiveDocument()->views().front()); }
  QWidget& Client() const { return *View().scrollArea()->viewport(); }
  // The chord window's frame around the view, resized to `size`.
  void ResizeWindow(QSize size) const {
    View().GetParentFrame()->subWindow()->resize(size);
    QApplication::processEvents();
  }
  // Ctrl and the wheel over the middle of the client area, to whatever widget is there.
  void CtrlWheel(int steps, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const {
    const QPoint local = Client().rect().center();
    const QPoint global = Client().mapToGlobal(local);
    QWidget* under = QApplication::widgetAt(global);
    ASSERT_NE(under, nullptr);
    QWheelEvent wheel(under->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(),
                      QPoint(0, 120 * steps), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
  }
  void CtrlKey(Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) const {
    QTest::keyClick(View().GetSafeWidget(), key, Qt::ControlModifier | more);
  }
  // Right-clicks the client area and has `choose` act on the menu while it is open.
  void RightClick(const std::function<void(QMenu&)>& choose) const {
    EXPECT_TRUE(pointer::WithContextMenu(Client(), Client().rect().center(), choose));
  }
  static QAction* Item(QMenu& menu, unsigned id) {
    for (QAction* action : menu.actions()) {
      if (action->menu() != nullptr) {
        if (QAction* inner = Item(*action->menu(), id))
          return inner;
      } else if (action->data().toUInt() == id) {
        return action;
      }
    }
    return nullptr;
  }
  // Opens the zoom submenu, the menu's one submenu, as pointing at its item does.
  static QMenu* ZoomMenu(QMenu& menu) {
    for (QAction* action : menu.actions()) {
      if (QMenu* zoom = action->menu()) {
        pointer::PointAt(menu, *action);
        EXPECT_TRUE(QTest::qWaitFor([zoom] { return zoom->isVisible(); }));
        return zoom;
      }
    }
    ADD_FAILURE() << "no zoom submenu";
    return &menu;
  }
  std::string AppIni() const { return ReadFile("APP.INI"); }
};

TEST_F(ChordViewTest, CtrlWheelAndKeysZoomInStepsFromOneToFour) {
  EXPECT_EQ(View().Zoom(), 1);
  struct Step {
    const char* what;
    std::function<void()> act;
    int zoom;
  };
  const Step steps[] = {
      {"wheel up", [&] { CtrlWheel(1); }, 2},
      {"wheel without Ctrl scrolls", [&] { CtrlWheel(1, Qt::NoModifier); }, 2},
      {"Ctrl++", [&] { CtrlKey(Qt::Key_Plus, Qt::ShiftModifier); }, 3},
      {"Ctrl+=", [&] { CtrlKey(Qt::Key_Equal); }, 4},
      {"no step beyond 4", [&] { CtrlWheel(1); }, 4},
      {"Ctrl+-", [&] { CtrlKey(Qt::Key_Minus); }, 3},
      {"wheel down", [&] { CtrlWheel(-1); }, 2},
      {"Ctrl+0", [&] { CtrlKey(Qt::Key_0); }, 1},
      {"no step below 1", [&] { CtrlKey(Qt::Key_Minus); }, 1},
      {"Alt+0 is still root A",
       [&] { QTest::keyClick(View().GetSafeWidget(), Qt::Key_0, Qt::AltModifier); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(View().Zoom(), step.zoom);
    // The scroll range and the centring follow the zoomed board.
    EXPECT_EQ(View().GetTotalSize(), kBoard * step.zoom);
    const QSize window = View().GetWindowRect().size();
    EXPECT_EQ(View().boardLeft, std::max(0, window.width() / 2 - kBoard.width() * step.zoom / 2));
    EXPECT_EQ(View().boardTop, std::max(0, window.height() / 2 - kBoard.height() * step.zoom / 2));
  }
  EXPECT_EQ(ActiveDocument()->root, 9);
}

TEST_F(ChordViewTest, ZoomedBeyondTheWindowTheBoardScrollsToItsLastColumns) {
  ResizeWindow(QSize(600, 400));
  CtrlKey(Qt::Key_Plus, Qt::ShiftModifier);
  CtrlKey(Qt::Key_Plus, Qt::ShiftModifier);
  ASSERT_EQ(View().Zoom(), 3);
  EXPECT_EQ(View().boardLeft, 0);
  QScrollBar* bar = View().scrollArea()->horizontalScrollBar();
  EXPECT_EQ(bar->maximum(), kBoard.width() * 3 - Client().width());
  bar->setValue(bar->maximum());
  EXPECT_EQ(View().BoardTopLeftInClient().x() + kBoard.width() * 3, Client().width());
  // Mirrored, the same frets stay in view: now at the board's left end.
  main().RunUserCommand(ids::kLeftHanded);
  EXPECT_EQ(bar->value(), 0);
  main().RunUserCommand(ids::kLeftHanded);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ChordViewTest, RightClickMenuChecksTheZoomAndChoosesIt) {
  RightClick([&](QMenu& menu) {
    QMenu* zoom = ZoomMenu(menu);
    EXPECT_EQ(Item(menu, ids::kFirstZoom + 0)->isChecked(), true);
    EXPECT_EQ(Item(menu, ids::kFirstZoom + 2)->isChecked(), false);
    EXPECT_FALSE(Item(menu, ids::kZoomOut)->isEnabled());
    EXPECT_TRUE(Item(menu, ids::kZoomIn)->isEnabled());
    pointer::Choose(*zoom, *Item(*zoom, ids::kFirstZoom + 2));
  });
  EXPECT_EQ(View().Zoom(), 3);
  RightClick([&](QMenu& menu) {
    ZoomMenu(menu);
    EXPECT_TRUE(Item(menu, ids::kFirstZoom + 2)->isChecked());
    EXPECT_FALSE(Item(menu, ids::kFirstZoom + 0)->isChecked());
  });
  // Every item has a prompt of its own for the status bar.
  for (unsigned id : {ids::kZoomIn, ids::kZoomOut, ids::kFirstZoom + 0, ids::kFirstZoom + 3,
                      ids::kZoomFit, ids::kLeftHanded})
    EXPECT_FALSE(PromptOf(id).isEmpty()) << id;
}

// Scroll bars come while the board is larger than the client area would be without them and go
// when it is not, whatever sizes the window had before; a bar's own width counts.
TEST_F(ChordViewTest, ScrollBarsShowOnlyWhileTheBoardIsLargerThanTheClientArea) {
  ResizeWindow(QSize(600, 400));
  QScrollBar* horizontal = View().scrollArea()->horizontalScrollBar();
  QScrollBar* vertical = View().scrollArea()->verticalScrollBar();
  ASSERT_FALSE(horizontal->isVisible() || vertical->isVisible());
  // The window size at which the client area without bars is the board's size exactly.
  const QSize exact = kBoard + View().GetParentFrame()->subWindow()->size() - Client().size();
  const int across = vertical->sizeHint().width();
  const int down = horizontal->sizeHint().height();
  struct SizeCase {
    const char* what;
    QSize grow;
    bool horizontal;
    bool vertical;
  };
  const SizeCase cases[] = {
      {"exactly the board", {0, 0}, false, false},
      {"a pixel too small each way", {-1, -1}, true, true},
      {"exactly the board again", {0, 0}, false, false},
      {"too narrow, room below for the bar", {-1, down}, true, false},
      {"too low, room beside for the bar", {across, -1}, false, true},
      {"too narrow, the bar takes the height", {-1, 0}, true, true},
      {"a little larger", {3, 3}, false, false},
      {"too low, the bar takes the width", {0, -1}, true, true},
      {"larger than the board by less than a bar", {across - 1, down - 1}, false, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResizeWindow(exact + c.grow);
    EXPECT_EQ(horizontal->isVisible(), c.horizontal);
    EXPECT_EQ(vertical->isVisible(), c.vertical);
    // What the bars scroll over is the part of the board outside the client area.
    EXPECT_EQ(horizontal->maximum(), std::max(0, kBoard.width() - Client().width()));
    EXPECT_EQ(vertical->maximum(), std::max(0, kBoard.height() - Client().height()));
  }
}

TEST_F(ChordViewTest, FitTakesTheLargestWholeZoomAndFollowsResizes) {
  struct FitCase {
    QSize window;
    int zoom;
  };
  ResizeWindow(QSize(900, 500));
  RightClick([&](QMenu& menu) {
    QMenu* zoom = ZoomMenu(menu);
    pointer::Choose(*zoom, *Item(*zoom, ids::kZoomFit));
  });
  const FitCase cases[] = {
      {QSize(900, 500), 2}, {QSize(1000, 700), 2}, {QSize(300, 200), 1}, {QSize(1000, 700), 2}};
  for (const FitCase& c : cases) {
    ResizeWindow(c.window);
    SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
    const QSize client = View().scrollArea()->size();
    const int expected =
        std::clamp(std::min(client.width() / kBoard.width(), client.height() / kBoard.height()), 1,
                   kMaxBoardZoom);
    EXPECT_EQ(View().Zoom(), expected);
    EXPECT_EQ(View().ZoomSetting(), TvlAppData::kZoomToFit);
    if (expected > 1) {
      // The whole board fits: no scroll bars.
      EXPECT_FALSE(View().scrollArea()->horizontalScrollBar()->isVisible());
      EXPECT_FALSE(View().scrollArea()->verticalScrollBar()->isVisible());
    }
  }
  // A step from "fit" starts from the zoom it shows, and ends "fit".
  const int shown = View().Zoom();
  CtrlKey(Qt::Key_Minus);
  EXPECT_EQ(View().ZoomSetting(), std::max(shown - 1, 1));
}

TEST_F(ChordViewTest, LeftHandedNeckMirrorsEveryWindowAndIsChecked) {
  CTvlDoc* first = ActiveDocument();
  NewWindow();
  RightClick([&](QMenu& menu) {
    EXPECT_FALSE(Item(menu, ids::kLeftHanded)->isChecked());
    pointer::Choose(menu, *Item(menu, ids::kLeftHanded));
  });
  EXPECT_TRUE(data().leftHanded);
  for (CTvlDoc* doc : {first, ActiveDocument()})
    EXPECT_TRUE(dynamic_cast<CTvlView*>(doc->views().front())->Look().leftHanded);
  RightClick([&](QMenu& menu) { EXPECT_TRUE(Item(menu, ids::kLeftHanded)->isChecked()); });
  // The client area shows the mirrored board at its place.
  QApplication::processEvents();
  const QImage shown = Client().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = View().BoardTopLeftInClient();
  const BoardGrid grid = BoardGrid::Of(data().material, tvlApp_->strips, View().Look());
  const QImage board = shown.copy(QRect(at, kBoard));
  // The string names' column is the board's last.
  const QImage labels = board.copy(grid.CellOrigin(0, 0).x(), 0, 24, kBoard.height());
  EXPECT_EQ(grid.CellOrigin(0, 0).x(), kBoard.width() - 24);
  EXPECT_FALSE(labels == board.copy(0, 0, 24, kBoard.height()));
}

TEST_F(ChordViewTest, PointingFollowsTheZoomedAndMirroredBoard) {
  struct PointCase {
    int zoom;
    bool leftHanded;
  };
  for (const PointCase c :
       {PointCase{1, false}, PointCase{2, true}, PointCase{3, false}, PointCase{1, true}}) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " left " << c.leftHanded);
    View().SetZoom(c.zoom);
    if (data().leftHanded != c.leftHanded)
      main().RunUserCommand(ids::kLeftHanded);
    const BoardGrid grid = BoardGrid::Of(data().material, tvlApp_->strips, View().Look());
    const QPoint board = View().BoardTopLeftInClient();
    const QPoint inCell(grid.cell.width() / 2, grid.cell.height() / 2);
    // Fret position p of string i is grid cell (p + 1, i), wherever the hand puts it.
    for (const BoardPosition position :
         {BoardPosition{1, 0}, BoardPosition{6, 15}, BoardPosition{3, 7}}) {
      const QPoint at = board + grid.CellOrigin(position.fret + 1, position.string) + inCell;
      EXPECT_EQ(View().PositionAt(at), std::optional<BoardPosition>(position));
    }
    // The tuning labels are no position.
    EXPECT_EQ(View().PositionAt(board + grid.CellOrigin(0, 1) + inCell), std::nullopt);
  }
}

TEST_F(ChordViewTest, ZoomAndHandAreKeptForNewWindowsAndTheNextRun) {
  const std::string before = AppIni();
  Exit();
  // A run that changed neither leaves the file as it was: no new keys.
  EXPECT_EQ(AppIni(), before);
  Start({});
  CtrlKey(Qt::Key_Plus, Qt::ShiftModifier);
  CtrlKey(Qt::Key_Plus, Qt::ShiftModifier);
  RightClick([&](QMenu& menu) { pointer::Choose(menu, *Item(menu, ids::kLeftHanded)); });
  NewWindow();
  EXPECT_EQ(View().Zoom(), 3);
  Exit();
  EXPECT_NE(AppIni().find("ZOOM=3"), std::string::npos) << AppIni();
  EXPECT_NE(AppIni().find("LEFTHANDED=1"), std::string::npos) << AppIni();
  Start({});
  EXPECT_EQ(View().Zoom(), 3);
  EXPECT_TRUE(View().Look().leftHanded);
}

TEST_F(ChordViewTest, SettingsOutOfRangeShowTheBoardAsBefore) {
  for (const char* value : {"5", "-1", "x"}) {
    SCOPED_TRACE(value);
    Exit();
    Start(std::string("[DEFAULT]\r\nMATERIAL=GUITER\r\nZOOM=") + value + "\r\nLEFTHANDED=2\r\n");
    EXPECT_EQ(View().Zoom(), 1);
    EXPECT_FALSE(View().Look().leftHanded);
  }
}

}  // namespace
}  // namespace testing_shell
