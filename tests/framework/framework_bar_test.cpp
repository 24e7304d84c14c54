// Dialog bars laid out from their templates, prompts and tooltips, and the status bar.
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QTest>

#include "pointer.h"

#include "framework_fixture.h"

namespace {

using namespace framework_test;

// ---------------------------------------------------------------------------------------------
// Bars

TEST_F(FrameworkTest, DialogBarIsLaidOutInDialogUnitsOfItsFont) {
  const DialogUnits units("Sans", 9);
  EXPECT_EQ(main_->bar.page()->size(), units.ToPixels(QSize(190, 17)));
  EXPECT_EQ(Control(kDocButton)->geometry(), units.ToPixels(QRect(4, 1, 15, 15)));
  EXPECT_EQ(Control(kNote)->geometry(), units.ToPixels(QRect(105, 1, 80, 15)));
  // The list's height in the template includes the dropped part.
  EXPECT_EQ(Control(kList)->pos(), units.ToPixels(QRect(40, 2, 60, 80)).topLeft());
  EXPECT_LT(Control(kList)->height(), units.ToPixels(QRect(40, 2, 60, 80)).height());
  EXPECT_EQ(Control(kList)->font().family(), QStringLiteral("Sans"));
}

// A template's font the system lacks is named by the installed substitute that draws it, as
// the system spells that family; a family with neither keeps its name.
TEST_F(FrameworkTest, TemplateFontsNameTheInstalledFamilyThatDrawsThem) {
  const QString installed = QFontDatabase::families().value(0);
  ASSERT_FALSE(installed.isEmpty());
  EXPECT_EQ(InstalledFamily(installed), installed);
  QFont::insertSubstitutions(QStringLiteral("Tavlo Test Absent"),
                             {QStringLiteral("Tavlo Test Nowhere"), installed.toUpper()});
  EXPECT_EQ(InstalledFamily(QStringLiteral("Tavlo Test Absent")), installed);
  EXPECT_EQ(InstalledFamily(QStringLiteral("Tavlo Test Nowhere")),
            QStringLiteral("Tavlo Test Nowhere"));
}

TEST_F(FrameworkTest, DialogUnitsRoundToTheNearestPixel) {
  const DialogUnits units("Sans", 9);
  const int w = units.baseWidth();
  const int h = units.baseHeight();
  for (int dlu : {1, 2, 3, 5, 15, 17, 101}) {
    SCOPED_TRACE(dlu);
    EXPECT_EQ(units.ToPixels(QSize(dlu, dlu)),
              QSize((dlu * w * 2 + 4) / 8, (dlu * h * 2 + 8) / 16));
  }
}

TEST_F(FrameworkTest, PromptsAndTooltipsComeFromTheStringTable) {
  EXPECT_EQ(Control(kDocButton)->statusTip(), QStringLiteral("Prompt of the button"));
  EXPECT_EQ(Control(kDocButton)->toolTip(), QStringLiteral("Tip of the button"));
  EXPECT_TRUE(Control(kDeadButton)->toolTip().isEmpty());
  EXPECT_TRUE(Control(kDeadButton)->statusTip().isEmpty());
}

// The message pane shows a prompt while the pointer is over its control, and a message the
// program sets until a prompt begins or the program ends it; otherwise the idle text.
TEST_F(FrameworkTest, MessagePaneFollowsThePointerAndHoldsAMessageUntilAPromptBegins) {
  QWidget* elsewhere = main_->mdiArea()->viewport();
  // Away from wherever an earlier test left the pointer, so that the button sees it come.
  pointer::MoveTo(*elsewhere);
  EXPECT_EQ(Pane(), QStringLiteral("Idle"));
  pointer::MoveTo(*Control(kDocButton));
  EXPECT_EQ(Pane(), QStringLiteral("Prompt of the button"));
  pointer::MoveTo(*Control(kDeadButton));  // no prompt of its own
  EXPECT_EQ(Pane(), QStringLiteral("Idle"));
  pointer::MoveTo(*Control(kDocButton));
  EXPECT_EQ(Pane(), QStringLiteral("Prompt of the button"));
  pointer::MoveTo(*elsewhere);
  EXPECT_EQ(Pane(), QStringLiteral("Idle"));

  main_->SetMessageText(QStringLiteral("Held"));
  EXPECT_EQ(main_->statusBar.messageText(), QStringLiteral("Held"));
  EXPECT_EQ(Pane(), QStringLiteral("Held"));
  pointer::MoveTo(*Control(kDocButton));  // a prompt begins: the message is over
  EXPECT_EQ(Pane(), QStringLiteral("Prompt of the button"));
  pointer::MoveTo(*elsewhere);
  EXPECT_EQ(Pane(), QStringLiteral("Idle"));

  // A prompt already showing when the message comes does not end it; ending it brings the
  // prompt back.
  pointer::MoveTo(*Control(kDocButton));
  EXPECT_EQ(Pane(), QStringLiteral("Prompt of the button"));
  main_->SetMessageText(QStringLiteral("Held"));
  EXPECT_EQ(Pane(), QStringLiteral("Held"));
  main_->EndMessageText();
  EXPECT_EQ(main_->statusBar.messageText(), QStringLiteral("Prompt of the button"));
  pointer::MoveTo(*elsewhere);
  EXPECT_EQ(Pane(), QStringLiteral("Idle"));
}

// Menu items show their prompt while highlighted or under the pointer, disabled ones too.
TEST_F(FrameworkTest, MenuItemsShowTheirPromptEnabledOrNot) {
  QAction* enabled = ItemFor(kCommandOnly);
  QAction* disabled = ItemFor(kNoHandler);
  auto* menu = qobject_cast<QMenu*>(enabled->parent());
  menu->popup(main_->mainWindow()->mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  ASSERT_FALSE(disabled->isEnabled());
  pointer::MoveTo(*menu, menu->actionGeometry(disabled).center());
  EXPECT_EQ(Pane(), QStringLiteral("Prompt of none"));
  pointer::MoveTo(*menu, menu->actionGeometry(enabled).center());
  EXPECT_EQ(Pane(), QStringLiteral("Prompt of command only"));
  menu->close();
  EXPECT_EQ(Pane(), QStringLiteral("Idle"));
}

TEST_F(FrameworkTest, IndicatorPanesShowTheirTextWhileTheirHandlerTurnsThemOn) {
  app_->OnIdle();
  EXPECT_EQ(main_->statusBar.IndicatorText(kIndicatorOn), QStringLiteral("ON"));
  EXPECT_EQ(main_->statusBar.IndicatorText(kIndicatorOff), QString());
}

}  // namespace
