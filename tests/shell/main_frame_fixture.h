#pragma once
// The main window of a started program, with the two chord types below, for the tests of the
// main window and of the pictures shown over it.
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <string>

#include "pointer.h"
#include "shell/splash.h"
#include "shell_fixture.h"

namespace testing_shell {

inline const std::string kMainFrameLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n";

class MainFrameTest : public ShellFixture {
 protected:
  void SetUp() override {
    StartProgram(kMainFrameLibrary);
    app().InstallInputFilter();
  }
  void TearDown() override {
    ShellFixture::TearDown();
    CSplashScreen::SetSplashEnabled(false);
  }

  QToolBar* Bar(CDialogBar& bar) const { return bar.toolBar(); }
  QPushButton* RootButton(int root) const {
    return static_cast<QPushButton*>(
        main().chordBar.GetDlgItem(static_cast<int>(ids::kFirstRoot) + root)->GetSafeWidget());
  }
  QWidget* Window() const { return main().mainWindow(); }
  // The item as the user sees it when its menu opens.
  QAction* OpenMenuFor(unsigned id) const {
    QAction* action = main().FindMenuItem(id);
    if (action != nullptr)
      emit qobject_cast<QMenu*>(action->parent())->aboutToShow();
    return action;
  }
  // Chooses the item from the menu bar as the user does: a click on its menu's title, then on it.
  void ChooseFromMenu(unsigned id) const {
    QAction* action = main().FindMenuItem(id);
    ASSERT_NE(action, nullptr);
    auto* menu = qobject_cast<QMenu*>(action->parent());
    ASSERT_TRUE(pointer::OpenFromMenuBar(*main().mainWindow()->menuBar(), *menu));
    pointer::Choose(*menu, *action);
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window(), static_cast<Qt::Key>(key), modifiers);
  }
};

}  // namespace testing_shell
