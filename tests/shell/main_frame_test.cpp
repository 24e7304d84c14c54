// The main window as the user meets it: its bars and their layout, the bar toggles, the menus,
// the accelerators, the title and the status bar.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

#include "base/resources.h"
#include "main_frame_fixture.h"
#include "pointer.h"

namespace testing_shell {
namespace {

// ---------------------------------------------------------------------------------------------
// Bars

TEST_F(MainFrameTest, BarsStandInTheirOwnRowsFromTheTop) {
  QToolBar* chord = Bar(main().chordBar);
  QToolBar* keyboard = Bar(main().keyboardBar);
  QToolBar* note = Bar(main().noteBar);
  auto* window = main().mainWindow();
  for (QToolBar* bar : {chord, keyboard, note}) {
    EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isFloating());
  }
  EXPECT_TRUE(window->toolBarBreak(keyboard));
  EXPECT_TRUE(window->toolBarBreak(note));
  EXPECT_LE(chord->geometry().bottom(), keyboard->geometry().top());
  EXPECT_LE(keyboard->geometry().bottom(), note->geometry().top());
  EXPECT_LE(note->geometry().bottom(), main().mdiArea()->geometry().top());
  EXPECT_EQ(main().statusBar.GetSafeWidget()->geometry().bottom(), window->rect().bottom());
  // Each bar holds its template at the template's size.
  const struct {
    CDialogBar& bar;
    unsigned templateId;
  } pages[] = {{main().chordBar, ids::kChordBarTemplate},
               {main().keyboardBar, ids::kKeyboardBarTemplate},
               {main().noteBar, ids::kNoteBarTemplate}};
  for (const auto& page : pages) {
    const DialogTemplate* dialog = FindDialogTemplate(page.templateId);
    ASSERT_NE(dialog, nullptr);
    const DialogUnits units(dialog->fontName, dialog->pointSize);
    EXPECT_EQ(page.bar.page()->size(), units.ToPixels(dialog->size)) << page.templateId;
  }
}

TEST_F(MainFrameTest, ChordBarDocksOnlyAtTheTopTheOthersAlsoAtTheBottom) {
  EXPECT_EQ(Bar(main().chordBar)->allowedAreas(), Qt::TopToolBarArea);
  EXPECT_EQ(Bar(main().keyboardBar)->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
  EXPECT_EQ(Bar(main().noteBar)->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
  // Dropped anywhere else, a bar floats.
  for (CDialogBar* bar : {&main().chordBar, &main().keyboardBar, &main().noteBar})
    EXPECT_TRUE(Bar(*bar)->isFloatable() && Bar(*bar)->isMovable());
}

struct ToggleCase {
  const char* name;
  unsigned command;
  Qt::Key key;
  CDialogBar CMainFrame::*bar;
};

TEST_F(MainFrameTest, TogglesShowAndHideTheirBarWithACheckMarkWhileShown) {
  NewWindow();
  const ToggleCase cases[] = {
      {"chord bar", ids::kToggleChordBar, Qt::Key_C, &CMainFrame::chordBar},
      {"keyboard bar", ids::kToggleKeyboardBar, Qt::Key_K, &CMainFrame::keyboardBar},
      {"note bar", ids::kToggleNoteBar, Qt::Key_N, &CMainFrame::noteBar},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDialogBar& bar = main().*c.bar;
    EXPECT_TRUE(OpenMenuFor(c.command)->isChecked());
    ChooseFromMenu(c.command);
    EXPECT_FALSE(bar.HasVisibleStyle());
    QAction* item = OpenMenuFor(c.command);
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(item->isEnabled());
    Press(c.key, Qt::AltModifier);  // and with Alt
    EXPECT_TRUE(bar.HasVisibleStyle());
    EXPECT_TRUE(OpenMenuFor(c.command)->isChecked());
  }
}

TEST_F(MainFrameTest, HidingTheKeyboardBarMovesNoteBarAndWindowsUp) {
  NewWindow();
  const int noteTop = Bar(main().noteBar)->geometry().top();
  const int windowsTop = main().mdiArea()->geometry().top();
  const int freed = Bar(main().keyboardBar)->geometry().height();
  main().RunUserCommand(ids::kToggleKeyboardBar);
  EXPECT_EQ(Bar(main().noteBar)->geometry().top(), noteTop - freed);
  EXPECT_EQ(main().mdiArea()->geometry().top(), windowsTop - freed);
  // Shown again, it takes its row back between the two others.
  main().RunUserCommand(ids::kToggleKeyboardBar);
  EXPECT_EQ(Bar(main().noteBar)->geometry().top(), noteTop);
  EXPECT_EQ(main().mdiArea()->geometry().top(), windowsTop);
}

TEST_F(MainFrameTest, RootButtonsNeedAChordWindowTheListDoesNot) {
  Idle();
  for (int root = 0; root < 12; ++root)
    EXPECT_FALSE(RootButton(root)->isEnabled()) << root;
  EXPECT_TRUE(chordList().IsWindowEnabled());
  EXPECT_TRUE(noteField().IsWindowEnabled());
  NewWindow();
  Idle();
  EXPECT_FALSE(RootButton(0)->isEnabled());  // the current root
  for (int root = 1; root < 12; ++root)
    EXPECT_TRUE(RootButton(root)->isEnabled()) << root;
}

TEST_F(MainFrameTest, BarControlsShowPromptAndTooltipFromTheStringTable) {
  EXPECT_EQ(RootButton(1)->toolTip(), QStringLiteral("ﾙｰﾄDb/C#"));
  EXPECT_EQ(RootButton(1)->statusTip(), QStringLiteral("ﾙｰﾄDb/C#にﾁｪﾝｼﾞ"));
  EXPECT_EQ(chordList().GetSafeWidget()->toolTip(), QStringLiteral("ｺｰﾄﾞﾁｪﾝｼﾞ"));
  EXPECT_TRUE(noteField().GetSafeWidget()->toolTip().isEmpty());
  EXPECT_TRUE(noteField().GetSafeWidget()->statusTip().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Status bar

TEST_F(MainFrameTest, StatusBarHasTheIdleTextAndFourIndicatorPanes) {
  Idle();
  EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("ﾚﾃﾞｨ"));
  auto* bar = qobject_cast<QStatusBar*>(main().statusBar.GetSafeWidget());
  ASSERT_NE(bar, nullptr);
  // The message pane and the four indicators; no lock reads as on where the platform does not
  // tell (the tests run without a windowing system), and Kana never does.
  EXPECT_EQ(bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 5);
  for (unsigned id : std::initializer_list<unsigned>{ID_INDICATOR_KANA, ID_INDICATOR_CAPS,
                                                     ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
    EXPECT_EQ(main().statusBar.IndicatorText(id), QString()) << id;
}

// ---------------------------------------------------------------------------------------------
// Menus

struct ExpectedItem {
  unsigned id;  // 0 with empty text: a separator; 0 with items: a popup
  const char* text;
  std::vector<ExpectedItem> items = {};
};

void ExpectMenu(const QList<QAction*>& actions, const std::vector<ExpectedItem>& expected,
                const std::string& where) {
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size())) << where;
  for (size_t i = 0; i < expected.size(); ++i) {
    const QAction& action = *actions[static_cast<qsizetype>(i)];
    const ExpectedItem& item = expected[i];
    const std::string at = where + " #" + std::to_string(i);
    if (item.id == 0 && *item.text == '\0') {
      EXPECT_TRUE(action.isSeparator()) << at;
      continue;
    }
    EXPECT_EQ(action.text().toStdString(), item.text) << at;
    if (item.items.empty()) {
      EXPECT_EQ(action.data().toUInt(), item.id) << at;
    } else {
      ASSERT_NE(action.menu(), nullptr) << at;
      ExpectMenu(action.menu()->actions(), item.items, at + " " + item.text);
    }
  }
}

const std::vector<ExpectedItem> kMenu128 = {
    {0, "ﾌｧｲﾙ(&F)", {{57600, "新規作成(&N)\tCtrl+N"}, {0, ""}, {57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"}}},
    {0, "ﾍﾙﾌﾟ(&H)", {{57664, "Tavlo のﾊﾞｰｼﾞｮﾝ情報(&A)..."}}},
};

const std::vector<ExpectedItem> kMenu129 = {
    {0, "ﾌｧｲﾙ(&F)", {{57600, "新規(&N)\tCtrl+N"}, {0, ""}, {57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"}}},
    {0,
     "表示(&T)",
     {{32775, "鍵盤\t&K"},
      {32773, "ｺｰﾄﾞﾊﾞｰ\t&C"},
      {32776, "ﾉｰﾄバー\t&N"},
      {0, ""},
      {3000, "ﾉｰﾏﾙﾎﾟｲﾝﾄ\t&Q"},
      {3001, "ﾛｰﾏ数字ﾎﾟｲﾝﾄ\t&W"},
      {3002, "ｺｰﾄﾞﾎﾟｲﾝﾄ\t&E"},
      {0, ""},
      {0,
       "ｳｨﾝﾄﾞｳ(&W)",
       {{57648, "新しいｳｨﾝﾄﾞｳを開く(&N)"},
        {57650, "重ねて表示(&C)"},
        {57651, "縦に並べて表示(&T)\tCtrl+W"},
        {57652, "横に並べて表示(&T)"},
        {57649, "ｱｲｺﾝの整列(&A)"}}}}},
    {0,
     "音(&R)",
     {{32777, "音の表示"},
      {0, ""},
      {1400, "C\t&1"},
      {1401, "Db\t&2"},
      {1402, "D\t&3"},
      {1403, "Eb\t&4"},
      {1404, "E\t&5"},
      {1405, "F\t&6"},
      {1406, "Gb\t&7"},
      {1407, "G\t&8"},
      {1408, "Ab\t&9"},
      {1409, "A\t&0"},
      {1410, "Bb\t&-"},
      {1411, "B\t&^"}}},
    {0, "設定(S)", {{32772, "機材"}}},
    {0, "情報(&H)", {{57664, "Tavlo のﾊﾞｰｼﾞｮﾝ情報(&A)..."}}},
};

// Pointing at a menu item shows its prompt whether the item is enabled or not; when the menu
// closes the idle text comes back.
TEST_F(MainFrameTest, MenuItemsShowTheirPromptEnabledOrNot) {
  NewWindow();
  auto* bar = Window()->findChild<QMenuBar*>();
  auto* menu = qobject_cast<QMenu*>(main().FindMenuItem(ids::kShowNotes)->parent());
  pointer::ClickAt(*bar, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(menu->isVisible());
  struct ItemCase {
    unsigned id;
    bool enabled;
    const char* prompt;
  };
  const ItemCase cases[] = {
      {ids::kShowNotes, false, "ﾌﾚｯﾄ上に音を表示"},  // never handled
      {ids::kFirstRoot, false, "ﾙｰﾄCにﾁｪﾝｼﾞ"},       // the current root
      {ids::kFirstRoot + 6, true, "ﾙｰﾄGb/F#にﾁｪﾝｼﾞ"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    QAction* item = main().FindMenuItem(c.id);
    EXPECT_EQ(item->isEnabled(), c.enabled);
    pointer::MoveTo(*menu, menu->actionGeometry(item).center());
    Idle();
    EXPECT_EQ(main().statusBar.messageText(), QString::fromUtf8(c.prompt));
  }
  QTest::keyClick(menu, Qt::Key_Escape);
  QTest::keyClick(bar, Qt::Key_Escape);
  ASSERT_FALSE(menu->isVisible());
  pointer::MoveTo(*main().mdiArea()->viewport());
  Idle();
  EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("ﾚﾃﾞｨ"));
}

// The chord list's prompt lasts while the pointer is over it or its list is dropped, and goes
// when a chord type has been picked and the pointer moves on.
TEST_F(MainFrameTest, ChordListPromptGoesWhenThePointerMovesOn) {
  CTvlDoc* doc = NewWindow();
  QComboBox* list = chordList().widget();
  pointer::MoveTo(*list);
  Idle();
  EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("ｺｰﾄﾞﾁｪﾝｼﾞ"));
  pointer::ClickAt(*list);
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
  QAbstractItemView* dropped = list->view();
  pointer::MoveTo(*dropped->viewport(),
                  dropped->visualRect(dropped->model()->index(1, 0)).center());
  Idle();
  EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("ｺｰﾄﾞﾁｪﾝｼﾞ"));
  pointer::ClickAt(*dropped->viewport(),
                   dropped->visualRect(dropped->model()->index(1, 0)).center());
  ASSERT_TRUE(QTest::qWaitFor([list] { return !list->view()->isVisible(); }));
  EXPECT_EQ(doc->chordIndex, 1);
  pointer::MoveTo(*main().mdiArea()->viewport());
  Idle();
  EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("ﾚﾃﾞｨ"));
}

TEST_F(MainFrameTest, MenusHoldEveryItemOfTheirTable) {
  ExpectMenu(Window()->findChild<QMenuBar*>()->actions(), kMenu128, "menu 128");
  NewWindow();
  CMDIChildWnd* child = main().MDIGetActive();
  ASSERT_NE(child, nullptr);
  ExpectMenu(Window()->findChild<QMenuBar*>()->actions(), kMenu129, "menu 129");
  child->DestroyWindow();
  ExpectMenu(Window()->findChild<QMenuBar*>()->actions(), kMenu128, "menu 128 again");
}

TEST_F(MainFrameTest, ItemsOfTheChordWindowMenuFollowTheirHandlers) {
  NewWindow();
  EXPECT_FALSE(OpenMenuFor(ids::kShowNotes)->isEnabled());  // nobody handles it
  EXPECT_FALSE(OpenMenuFor(ids::kFirstRoot)->isEnabled());  // the current root
  EXPECT_TRUE(OpenMenuFor(ids::kFirstRoot + 1)->isEnabled());
  EXPECT_TRUE(OpenMenuFor(ids::kFirstPointMode)->isChecked());
  for (unsigned id : std::initializer_list<unsigned>{ID_WINDOW_NEW, ID_WINDOW_CASCADE,
                                                     ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT,
                                                     ID_WINDOW_ARRANGE, ID_APP_EXIT, ID_FILE_NEW}) {
    EXPECT_TRUE(OpenMenuFor(id)->isEnabled()) << id;
  }
  // The status bar shows an item's prompt.
  EXPECT_EQ(OpenMenuFor(ID_WINDOW_TILE_HORZ)->statusTip(),
            QStringLiteral("縦にｳｨﾝﾄﾞｳを並べて表示"));
}

// ---------------------------------------------------------------------------------------------
// Accelerators

struct RootKeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int root;
};

TEST_F(MainFrameTest, AltKeysChooseTheRoot) {
  CTvlDoc* doc = NewWindow();
  const RootKeyCase cases[] = {
      {Qt::Key_2, Qt::AltModifier, 1},
      {Qt::Key_3, Qt::AltModifier, 2},
      {Qt::Key_4, Qt::AltModifier, 3},
      {Qt::Key_5, Qt::AltModifier, 4},
      {Qt::Key_6, Qt::AltModifier, 5},
      {Qt::Key_7, Qt::AltModifier, 6},
      {Qt::Key_8, Qt::AltModifier, 7},
      {Qt::Key_9, Qt::AltModifier, 8},
      {Qt::Key_0, Qt::AltModifier, 9},
      {Qt::Key_Minus, Qt::AltModifier, 10},
      {Qt::Key_AsciiCircum, Qt::AltModifier | Qt::ShiftModifier, 11},
      {Qt::Key_1, Qt::AltModifier, 0},
  };
  for (const RootKeyCase& c : cases) {
    SCOPED_TRACE(c.root);
    Press(c.key, c.modifiers);
    EXPECT_EQ(doc->root, c.root);
  }
  EXPECT_TRUE(NoteText().isEmpty());  // none of the keys was typed anywhere
}

TEST_F(MainFrameTest, AltKeysChooseThePointMode) {
  CTvlDoc* doc = NewWindow();
  const std::pair<Qt::Key, int> cases[] = {{Qt::Key_W, 1}, {Qt::Key_E, 2}, {Qt::Key_Q, 0}};
  for (const auto& [key, mode] : cases) {
    Press(key, Qt::AltModifier);
    EXPECT_EQ(doc->pointMode, mode);
  }
}

TEST_F(MainFrameTest, CtrlKeysOpenAndTileWindows) {
  NewWindow();
  Press(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(main().children().size(), 2u);
  Press(Qt::Key_W, Qt::ControlModifier);  // one above the other
  const QRect first = main().children()[0]->subWindow()->geometry();
  const QRect second = main().children()[1]->subWindow()->geometry();
  EXPECT_EQ(first.width(), main().mdiArea()->viewport()->width());
  EXPECT_EQ(second.top(), first.bottom() + 1);
}

TEST_F(MainFrameTest, F6AndShiftF6DoNothing) {
  CTvlDoc* doc = NewWindow();
  noteField().SetFocus();
  const std::string before = ReadFile("TAVLO.INI");
  for (Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    QTest::keyClick(noteField().GetSafeWidget(), Qt::Key_F6, modifiers);
  }
  EXPECT_EQ(main().MDIGetActive()->GetActiveDocument(), doc);
  EXPECT_EQ(ReadFile("TAVLO.INI"), before);
  EXPECT_TRUE(NoteText().isEmpty());
}

TEST_F(MainFrameTest, RootKeysDoNothingWithoutAChordWindow) {
  Press(Qt::Key_2, Qt::AltModifier);
  Press(Qt::Key_Q, Qt::AltModifier);
  EXPECT_TRUE(main().children().empty());
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo"));
}

// ---------------------------------------------------------------------------------------------
// Title

TEST_F(MainFrameTest, TitleNamesTheActiveChordWindow) {
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo"));
  CTvlDoc* doc = NewWindow();
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - CM"));
  main().RunUserCommand(ID_WINDOW_NEW);
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - CM:2"));
  Press(Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - DM:2"));
  Activate(doc, 0);
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - DM:1"));
  main().MDIGetActive()->DestroyWindow();
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - DM"));
  main().MDIGetActive()->DestroyWindow();
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo"));
}

// A new chord window opens large enough to show a guitar's board, and the next one a step down
// and right, so that neither hides the other's title.
TEST_F(MainFrameTest, NewWindowsTakeThreeQuartersOfTheAreaEachAStepFurther) {
  const QSize area = main().mdiArea()->viewport()->size();
  NewWindow();
  const QRect first = main().MDIGetActive()->subWindow()->geometry();
  EXPECT_EQ(first.size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
  NewWindow();
  const QRect second = main().MDIGetActive()->subWindow()->geometry();
  EXPECT_GT(second.x(), first.x());
  EXPECT_GT(second.y(), first.y());
  EXPECT_EQ(second.size(), first.size());
}

}  // namespace
}  // namespace testing_shell
