// The program as a user whose locale asks for English meets it: the menu bar and every menu under
// it, a chord window's system menu, the chord bar's tooltips and the status bar speak English.
#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include "base/language.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

bool HasJapanese(const QString& text) {
  static const QRegularExpression japanese(
      QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}"
                     "\\x{FF00}-\\x{FFEF}]"));
  return text.contains(japanese);
}

class EnglishTest : public ShellFixture {
 protected:
  void SetUp() override {
    SetInterfaceLanguage(Language::kEnglish);
    StartProgram("[VOICE]\r\nM=10005008\r\nm=10040008\r\n");
  }
  void TearDown() override {
    ShellFixture::TearDown();
    SetInterfaceLanguage(Language::kJapanese);
  }

  QStringList MenuBarTitles() const {
    QStringList titles;
    for (QAction* action : main().mainWindow()->menuBar()->actions())
      titles << action->text();
    return titles;
  }
};

// Every item's text and status-bar prompt under `menu`, submenus included, as "text | prompt".
void CollectItems(const QMenu& menu, QStringList& items) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator())
      continue;
    items << action->text() + QStringLiteral(" | ") + action->statusTip();
    if (action->menu() != nullptr)
      CollectItems(*action->menu(), items);
  }
}

TEST_F(EnglishTest, MenusBarsAndStatusBarSpeakEnglish) {
  EXPECT_EQ(MenuBarTitles(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
  NewWindow();
  Idle();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main().mainWindow()));
  EXPECT_EQ(MenuBarTitles(),
            (QStringList{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Root"),
                         QStringLiteral("&Settings"), QStringLiteral("&Help")}));
  QStringList items;
  for (QAction* action : main().mainWindow()->menuBar()->actions())
    CollectItems(*action->menu(), items);
  EXPECT_GT(items.size(), 25);
  for (const QString& item : items)
    EXPECT_FALSE(HasJapanese(item)) << item.toStdString();
  EXPECT_TRUE(
      items.contains(QStringLiteral("Tile &Horizontally\tCtrl+W | Arrange the windows as "
                                    "tiles one above another")));

  CMDIChildWnd* child = main().MDIGetActive();
  ASSERT_NE(child, nullptr);
  QStringList system;
  for (QAction* action : child->subWindow()->systemMenu()->actions()) {
    if (action->isVisible() && !action->isSeparator())
      system << action->text() + u'\t' + action->shortcut().toString();
  }
  EXPECT_EQ(system, (QStringList{QStringLiteral("&Restore\t"), QStringLiteral("&Move\t"),
                                 QStringLiteral("&Size\t"), QStringLiteral("Mi&nimize\t"),
                                 QStringLiteral("Ma&ximize\t"), QStringLiteral("&Close\tCtrl+F4"),
                                 QStringLiteral("Nex&t\tCtrl+F6")}));

  int tips = 0;
  for (CWnd* control : main().chordBar.controls().All()) {
    const QString tip = control->GetSafeWidget()->toolTip();
    EXPECT_FALSE(HasJapanese(tip)) << tip.toStdString();
    tips += tip.isEmpty() ? 0 : 1;
  }
  EXPECT_EQ(tips, 13);  // the root buttons and the chord list
  EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("Ready"));
}

}  // namespace
}  // namespace testing_shell
