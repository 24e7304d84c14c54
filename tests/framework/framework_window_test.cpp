// Accelerators, and the multiple-document window commands: tiling, cascading, arranging, and
// closing and stepping through child windows.
#include <gtest/gtest.h>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "framework_fixture.h"
#include "pointer.h"

namespace {

using namespace framework_test;

// ---------------------------------------------------------------------------------------------
// Accelerators

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  const char* handler;  // null: no command
};

TEST_F(FrameworkTest, AcceleratorsMatchKeysOrTypedCharacters) {
  NewWindow();
  const KeyCase cases[] = {
      {"Alt+1", Qt::Key_1, Qt::AltModifier, "1", "view 100"},
      {"Alt+Shift+1 is another key", Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, "!",
       nullptr},
      {"Ctrl+Alt+1", Qt::Key_1, Qt::AltModifier | Qt::ControlModifier, "1", nullptr},
      {"1 without Alt", Qt::Key_1, Qt::NoModifier, "1", nullptr},
      {"Alt with '-'", Qt::Key_Minus, Qt::AltModifier, "-", "document 101"},
      {"Alt with '-' from the keypad", Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier, "-",
       "document 101"},
      {"Alt+Shift with '^' (US layout)", Qt::Key_AsciiCircum, Qt::AltModifier | Qt::ShiftModifier,
       "^", "child frame 102"},
      {"Alt with '^' on its own key", Qt::Key_AsciiCircum, Qt::AltModifier, "^", "child frame 102"},
      {"'^' typed on the 6 key", Qt::Key_6, Qt::AltModifier | Qt::ShiftModifier, "^",
       "child frame 102"},
      {"Ctrl+Alt with '-'", Qt::Key_Minus, Qt::AltModifier | Qt::ControlModifier, "-", nullptr},
  };
  Heard();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    QCoreApplication::sendEvent(main_->mainWindow(), &press);
    const std::vector<std::string> heard = Heard();
    if (c.handler == nullptr) {
      EXPECT_TRUE(heard.empty());
    } else {
      EXPECT_EQ(heard, std::vector<std::string>{c.handler});
    }
  }
}

TEST_F(FrameworkTest, AcceleratorsWorkInChildWindowsAndBarsButNotInModalDialogs) {
  CMDIChildWnd* child = NewWindow();
  Heard();
  QTest::keyClick(child->GetActiveView()->GetSafeWidget(), Qt::Key_1, Qt::AltModifier);
  QTest::keyClick(Control(kNote), Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"view 100", "view 100"}));
  // The note field did not get the key either.
  EXPECT_TRUE(static_cast<QPlainTextEdit*>(Control(kNote))->toPlainText().isEmpty());

  QDialog dialog(main_->mainWindow());
  QTimer::singleShot(0, &dialog, [&dialog] {
    QTest::keyClick(&dialog, Qt::Key_1, Qt::AltModifier);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(Heard().empty());
}

TEST_F(FrameworkTest, AcceleratorsComeBeforeTheShortcutsOfWidgets) {
  // A child window's own close shortcut, a menu bar's mnemonic: Qt would give them the key first.
  NewWindow();
  int shortcutRuns = 0;
  auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), main_->mainWindow());
  QObject::connect(shortcut, &QShortcut::activated, main_->mainWindow(), [&] { ++shortcutRuns; });
  auto* other = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_3), main_->mainWindow());
  QObject::connect(other, &QShortcut::activated, main_->mainWindow(), [&] { ++shortcutRuns; });
  main_->mainWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_->mainWindow()));
  Heard();
  QTest::keyClick(main_->mainWindow(), Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(Heard(), std::vector<std::string>{"view 100"});
  EXPECT_EQ(shortcutRuns, 0);
  // Keys outside the table are the widgets' as ever.
  QTest::keyClick(main_->mainWindow(), Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(shortcutRuns, 1);
}

// ---------------------------------------------------------------------------------------------
// Window commands

TEST_F(FrameworkTest, WindowCommandsTileCascadeAndArrange) {
  CMDIChildWnd* windows[] = {NewWindow(), NewWindow(), NewWindow()};
  const QRect area = main_->mdiArea()->viewport()->rect();

  main_->RunUserCommand(ID_WINDOW_TILE_HORZ);  // one above the other
  for (int i = 0; i < 3; ++i) {
    const QRect rect = windows[i]->subWindow()->geometry();
    EXPECT_EQ(rect.left(), area.left());
    EXPECT_EQ(rect.width(), area.width());
    EXPECT_EQ(rect.top(), area.height() * i / 3);
  }
  main_->RunUserCommand(ID_WINDOW_TILE_VERT);  // side by side
  for (int i = 0; i < 3; ++i) {
    const QRect rect = windows[i]->subWindow()->geometry();
    EXPECT_EQ(rect.top(), area.top());
    EXPECT_EQ(rect.height(), area.height());
    EXPECT_EQ(rect.left(), area.width() * i / 3);
  }
  // Cascading: a diagonal of title-bar steps, every window at a new window's size (three
  // quarters of the area), the active one last and on top.
  main_->MDIActivate(windows[1]);
  main_->RunUserCommand(ID_WINDOW_CASCADE);
  const int step = windows[0]->subWindow()->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
  const QList<QMdiSubWindow*> stack = main_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(stack.size(), 3);
  EXPECT_EQ(stack.back(), windows[1]->subWindow());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stack[i]->geometry(), QRect(QPoint(i * step, i * step),
                                          QSize(area.width() * 3 / 4, area.height() * 3 / 4)));
  }

  // Minimized windows line up along the bottom edge; tiling leaves their row free.
  windows[0]->subWindow()->showMinimized();
  windows[1]->subWindow()->showMinimized();
  main_->RunUserCommand(ID_WINDOW_ARRANGE);
  const QRect icon0 = windows[0]->subWindow()->geometry();
  const QRect icon1 = windows[1]->subWindow()->geometry();
  EXPECT_EQ(icon0.bottom(), area.bottom());
  EXPECT_EQ(icon1.bottom(), area.bottom());
  EXPECT_EQ(icon0.left(), 0);
  EXPECT_EQ(icon1.left(), icon0.right() + 1);
  main_->RunUserCommand(ID_WINDOW_TILE_HORZ);
  EXPECT_LT(windows[2]->subWindow()->geometry().bottom(), icon0.top());
}

// Every child window closes with Ctrl+F4 and steps to the next with Ctrl+F6 (previous:
// Ctrl+Shift+F6), wherever the focus is in the frame, as on Windows; the system menu behind
// the window's icon offers the same.
TEST_F(FrameworkTest, ChildWindowsCloseAndStepWithTheirKeysAndSystemMenu) {
  CMDIChildWnd* windows[] = {NewWindow(), NewWindow(), NewWindow()};
  main_->mainWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_->mainWindow()));
  Control(kNote)->setFocus();
  const auto press = [this](Qt::KeyboardModifiers modifiers, Qt::Key key) {
    QTest::keyClick(main_->mainWindow()->windowHandle(), key, modifiers);
    QCoreApplication::processEvents();
  };
  ASSERT_EQ(main_->MDIGetActive(), windows[2]);
  press(Qt::ControlModifier, Qt::Key_F6);  // the one below the active; the active goes down
  EXPECT_EQ(main_->MDIGetActive(), windows[1]);
  press(Qt::ControlModifier, Qt::Key_F6);
  EXPECT_EQ(main_->MDIGetActive(), windows[0]);
  press(Qt::ControlModifier, Qt::Key_F6);
  EXPECT_EQ(main_->MDIGetActive(), windows[2]);
  press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6);  // the bottom one
  EXPECT_EQ(main_->MDIGetActive(), windows[0]);
  press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6);
  EXPECT_EQ(main_->MDIGetActive(), windows[1]);

  press(Qt::ControlModifier, Qt::Key_F4);
  ASSERT_EQ(main_->children().size(), 2u);
  EXPECT_EQ(std::count(main_->children().begin(), main_->children().end(), windows[1]), 0);

  // The system menu: the platform's items, with the keys shown.
  CMDIChildWnd* active = main_->MDIGetActive();
  ASSERT_NE(active, nullptr);
  QStringList items;
  for (QAction* action : active->subWindow()->systemMenu()->actions()) {
    if (action->isVisible() && !action->isSeparator())
      items << action->text() + u'\t' + action->shortcut().toString();
  }
  EXPECT_EQ(items, (QStringList{
                       QStringLiteral("元のサイズに戻す(&R)\t"),
                       QStringLiteral("移動(&M)\t"),
                       QStringLiteral("サイズ変更(&S)\t"),
                       QStringLiteral("最小化(&N)\t"),
                       QStringLiteral("最大化(&X)\t"),
                       QStringLiteral("閉じる(&C)\tCtrl+F4"),
                       QStringLiteral("次のウィンドウ(&T)\tCtrl+F6"),
                   }));
  // Chosen with a click in the menu, opened below its icon as a click on the icon opens it.
  const auto choose = [](CMDIChildWnd& window, QAction& item) {
    QMenu& menu = *window.subWindow()->systemMenu();
    window.subWindow()->showSystemMenu();
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }));
    pointer::Choose(menu, item);
  };
  CMDIChildWnd* other = active == windows[0] ? windows[2] : windows[0];
  choose(*active, *active->subWindow()->systemMenu()->actions().back());
  EXPECT_EQ(main_->MDIGetActive(), other);
  const QList<QAction*> otherItems = other->subWindow()->systemMenu()->actions();
  const auto close = std::find_if(otherItems.begin(), otherItems.end(), [](const QAction* action) {
    return action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4);
  });
  ASSERT_NE(close, otherItems.end());
  choose(*other, **close);  // the window, its menu with it, is gone after this
  QCoreApplication::processEvents();
  EXPECT_EQ(main_->children().size(), 1u);
}

TEST_F(FrameworkTest, WindowCommandsNeedAWindow) {
  CCmdUI ui(ID_WINDOW_CASCADE);
  DoUpdate(ui, *main_, true);
  EXPECT_FALSE(ui.enabled);
  NewWindow();
  DoUpdate(ui, *main_, true);
  EXPECT_TRUE(ui.enabled);
}

}  // namespace
