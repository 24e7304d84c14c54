// The framework's command routing, the update of menus and bars, and what follows the active
// child window: activation, menu and title.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework_fixture.h"
#include "pointer.h"

namespace {

using namespace framework_test;

// ---------------------------------------------------------------------------------------------
// Routing

struct RouteCase {
  unsigned id;
  int code;
  const char* handler;  // null: nobody takes it
};

TEST_F(FrameworkTest, TheFirstMapAlongTheChainHandles) {
  NewWindow();
  const RouteCase cases[] = {
      {kRouteAll, kCommand, "view 100"},
      {kRouteDoc, kCommand, "document 101"},
      {kRouteChild, kCommand, "child frame 102"},
      {kRouteMain, kCommand, "main frame 103"},
      {kRouteApp, kCommand, "application 104"},
      {kRouteNobody, kCommand, nullptr},
      {kSelection, CBN_SELCHANGE, "document selection 110"},
      {kSelection, kCommand, "main frame 110"},
  };
  Heard();
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(main_->OnCmdMsg(c.id, c.code, nullptr), c.handler != nullptr);
    const std::vector<std::string> heard = Heard();
    if (c.handler == nullptr) {
      EXPECT_TRUE(heard.empty());
    } else {
      EXPECT_EQ(heard, std::vector<std::string>{c.handler});
    }
  }
}

TEST_F(FrameworkTest, WithoutChildWindowTheMainFrameIsFirst) {
  EXPECT_TRUE(main_->OnCmdMsg(kRouteAll, kCommand, nullptr));
  EXPECT_TRUE(main_->OnCmdMsg(kRouteApp, kCommand, nullptr));
  EXPECT_FALSE(main_->OnCmdMsg(kDocButton, kCommand, nullptr));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"main frame 100", "application 104"}));
}

TEST_F(FrameworkTest, MenuAcceleratorAndBarButtonReachTheActiveDocument) {
  NewWindow();
  Control(kDocButton)->setEnabled(true);
  Heard();
  ChooseFromMenu(kCommandOnly);
  QTest::keyClick(main_->mainWindow(), Qt::Key_Minus, Qt::AltModifier);
  pointer::ClickAt(*Control(kDocButton));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"main frame 200", "document 101", "document 300"}));
}

// ---------------------------------------------------------------------------------------------
// Update

TEST_F(FrameworkTest, OpeningAMenuAsksTheUpdateHandlers) {
  NewWindow();
  struct Expected {
    unsigned id;
    bool enabled;
    bool checked;
  };
  const Expected cases[] = {
      {kCommandOnly, true, false},        // no update handler, but a command handler
      {kNoHandler, false, false},         // neither
      {kDisabledByUpdate, false, false},  // the update handler decides
      {kCheckedByView, false, true},      // the view's update handler is first; no command
      {kCheckOnly, true, true},           // a check alone leaves the enabling to the command
      {ID_WINDOW_NEW, true, false},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.id);
    QAction* action = OpenMenuFor(c.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->isEnabled(), c.enabled);
    EXPECT_EQ(action->isChecked(), c.checked);
    // An unchecked item shows no empty check box.
    EXPECT_EQ(action->isCheckable(), c.checked);
  }
  // The submenu itself stays enabled whatever its items say.
  EXPECT_TRUE(qobject_cast<QMenu*>(ItemFor(ID_WINDOW_NEW)->parent())->menuAction()->isEnabled());
}

TEST_F(FrameworkTest, DisabledCommandsDoNotRunFromMenuOrAccelerator) {
  NewWindow();
  Heard();
  QAction* item = ClickOpenMenuFor(kDisabledByUpdate);
  item->setEnabled(true);  // stale: the state changed since the menu was shown
  pointer::Choose(*qobject_cast<QMenu*>(item->parent()), *item);
  QTest::keyClick(main_->mainWindow(), Qt::Key_2, Qt::AltModifier);
  QTest::keyClick(main_->mainWindow(), Qt::Key_F6);
  EXPECT_TRUE(Heard().empty());
  // Directly routed, the application would have run it.
  main_->OnCmdMsg(kDisabledByUpdate, kCommand, nullptr);
  EXPECT_EQ(Heard(), std::vector<std::string>{"application 202"});
}

TEST_F(FrameworkTest, IdleUpdateDisablesOnlyPushButtonsWithoutHandler) {
  app_->OnIdle();
  EXPECT_FALSE(Control(kDocButton)->isEnabled());  // no document: nobody handles it
  EXPECT_FALSE(Control(kDeadButton)->isEnabled());
  EXPECT_TRUE(Control(kList)->isEnabled());
  EXPECT_TRUE(Control(kNote)->isEnabled());
  NewWindow();
  app_->OnIdle();
  EXPECT_TRUE(Control(kDocButton)->isEnabled());
  EXPECT_FALSE(Control(kDeadButton)->isEnabled());
}

TEST_F(FrameworkTest, HiddenBarsAreNotUpdated) {
  NewWindow();
  app_->OnIdle();
  main_->ShowControlBar(&main_->bar, false, false);
  main_->MDIGetActive()->DestroyWindow();
  app_->OnIdle();
  EXPECT_TRUE(Control(kDocButton)->isEnabled());
  main_->ShowControlBar(&main_->bar, true, false);
  app_->OnIdle();
  EXPECT_FALSE(Control(kDocButton)->isEnabled());
}

TEST_F(FrameworkTest, SelectingAndSettingTextFromCodeSendNoNotification) {
  NewWindow();
  auto* list = dynamic_cast<CComboBox*>(main_->bar.GetDlgItem(kList));
  auto* note = dynamic_cast<CEdit*>(main_->bar.GetDlgItem(kNote));
  list->AddString("one");
  list->AddString("two");
  Heard();
  list->SetCurSel(1);
  note->SetText("from code");
  EXPECT_TRUE(Heard().empty());
  // The user's own selection and typing do notify.
  emit list->widget()->activated(0);
  QTest::keyClicks(note->plainWidget(), QStringLiteral("x"));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"list change 302", "note change 303"}));
}

// The guard and the owner both read the displayed lines of one change; what the owner then sets
// from code, or a wider field, reads as it is now.
TEST_F(FrameworkTest, LinesReadForAChangeFollowWhatIsSetWhileItIsTold) {
  NewWindow();
  auto* note = dynamic_cast<CEdit*>(main_->bar.GetDlgItem(kNote));
  std::vector<QString> judged, told;
  note->SetGuard(
      [&judged](const CEdit& edit) -> std::optional<QString> {
        judged.push_back(edit.GetDisplayedText(u'~', 100));
        return std::nullopt;
      },
      {});
  note->SetText("one\r\ntwo");
  onNoteChange = [&] {
    told.push_back(note->GetDisplayedText(u'~', 100));
    told.push_back(note->GetDisplayedText(u'|', 2));
    note->SetText("from code");
    told.push_back(note->GetDisplayedText(u'~', 100));
    note->SetText("one two");
    told.push_back(note->GetDisplayedText(u'~', 100));
    note->plainWidget()->resize(note->plainWidget()->width() / 3, note->plainWidget()->height());
    told.push_back(note->GetDisplayedText(u'~', 100));
  };
  note->plainWidget()->moveCursor(QTextCursor::End);
  QTest::keyClicks(note->plainWidget(), QStringLiteral("x"));
  EXPECT_EQ(judged, std::vector<QString>{QStringLiteral("one~twox")});
  // Narrower, the field wraps "one two" into more lines, read as they are once the change is over.
  const QString narrow = note->GetDisplayedText(u'~', 100);
  EXPECT_GT(narrow.count(u'~'), 0);
  EXPECT_EQ(told,
            (std::vector<QString>{QStringLiteral("one~twox"), QStringLiteral("on|tw"),
                                  QStringLiteral("from code"), QStringLiteral("one two"), narrow}));
}

// A refused change is undone wherever it falls in the text, however long the runs of equal
// characters around it; the cursor and the selection are as they were before it, in a field of
// one line too.
TEST_F(FrameworkTest, RefusedChangeLeavesTheTextAsItWas) {
  const QString digits = QStringLiteral("0123456789").repeated(60);
  const QString runs = QString(300, u'a') + u'b' + QString(300, u'a');
  struct Case {
    QString text;
    int from, to;  // the selection the key replaces; from == to for the cursor alone
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString commit = {};  // text an input method commits, in place of the key
  };
  const Case cases[] = {
      {QString(), 0, 0, Qt::Key_X},
      {QString(1000, u'a'), 500, 500, Qt::Key_A},
      {runs, static_cast<int>(runs.size()), static_cast<int>(runs.size()), Qt::Key_Backspace},
      {runs, 0, 0, Qt::Key_Delete},
      {runs, 301, 301, Qt::Key_Backspace},
      {digits, 250, 260, Qt::Key_Z},
      {digits, 0, static_cast<int>(digits.size()), Qt::Key_Z},
      {digits, 250, 260, Qt::Key_V, Qt::ControlModifier},  // a paste
      {digits, 7, 7, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ab")},
      {digits, 20, 24, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("c")},
  };
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  for (const bool multiLine : {true, false}) {
    CEdit note(multiLine, nullptr);
    QWidget* field = note.GetSafeWidget();
    field->show();
    int judged = 0;
    note.SetGuard(
        [&judged](const CEdit&) {
          ++judged;
          return std::optional<QString>(QStringLiteral("no"));
        },
        {});
    // The selection as (anchor, cursor).
    const auto selection = [&note] {
      if (note.plainWidget())
        return std::pair(note.plainWidget()->textCursor().anchor(),
                         note.plainWidget()->textCursor().position());
      const QLineEdit& line = *note.lineWidget();
      const int cursor = line.cursorPosition();
      if (!line.hasSelectedText())
        return std::pair(cursor, cursor);
      return std::pair(
          cursor == line.selectionStart() ? line.selectionEnd() : line.selectionStart(), cursor);
    };
    for (const Case& c : cases) {
      note.SetUnicodeText(c.text);
      note.SetSel(c.from, c.to);
      if (c.commit.isEmpty()) {
        QTest::keyClick(field, c.key, c.modifiers);
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(c.commit);
        QApplication::sendEvent(field, &commit);
      }
      EXPECT_EQ(note.GetUnicodeText(), c.text) << multiLine << " " << c.from << " " << c.to;
      EXPECT_EQ(selection(), std::pair(c.from, c.to)) << multiLine << " " << c.from << " " << c.to;
    }
    EXPECT_EQ(judged, std::ssize(cases)) << multiLine;
  }
}

// A window may keep an edit's widget after the control is gone: what the widget then does, or
// what happens to it, reaches no control.
TEST_F(FrameworkTest, EditGoneBeforeItsWidgetHearsNothingMore) {
  QWidget page;
  auto* other = new QLineEdit(&page);
  auto note = std::make_unique<CEdit>(true, &page);
  QPlainTextEdit* field = note->plainWidget();
  page.show();
  QApplication::setActiveWindow(&page);
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  note->SetUnicodeTextInSteps(QString(20000, u'n'));  // parts of it still to come
  note.reset();
  other->setFocus();
  QTest::keyClicks(field, QStringLiteral("x"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(field->toPlainText().startsWith(u'x'));
}

// The guard judges each change by the text the field then holds, whatever the change and
// whether the one before was taken or refused.
TEST_F(FrameworkTest, TextJudgedForAChangeIsTheFieldsWholeText) {
  CEdit note(true, nullptr);
  QPlainTextEdit* field = note.plainWidget();
  field->show();
  int judged = 0;
  std::vector<QString> differing;
  note.SetGuard(
      [&](const CEdit& edit) -> std::optional<QString> {
        ++judged;
        const QString text = edit.GetUnicodeText();
        if (text != edit.plainWidget()->toPlainText())
          differing.push_back(text + u'|' + edit.plainWidget()->toPlainText());
        if (text.contains(u'#'))
          return QStringLiteral("refused");
        return std::nullopt;
      },
      {});
  note.SetText("first line\r\nsecond");
  field->moveCursor(QTextCursor::End);
  QTest::keyClicks(field, QStringLiteral("ab"));
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);  // a line separator
  QTest::keyClicks(field, QStringLiteral("x") + QChar(QChar::Nbsp) + u'y');
  QTest::keyClicks(field, QStringLiteral("#"));
  field->moveCursor(QTextCursor::Start);
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, QStringLiteral("#"));
  field->selectAll();
  field->insertPlainText(QStringLiteral("one\ntwo\n#"));
  field->selectAll();
  field->insertPlainText(QStringLiteral("one\ntwo"));
  field->undo();
  field->redo();
  note.SetText("from code");
  field->moveCursor(QTextCursor::End);
  QTest::keyClicks(field, QStringLiteral("z"));
  EXPECT_EQ(note.GetUnicodeText(), QStringLiteral("from codez"));
  EXPECT_GE(judged, 13);
  EXPECT_EQ(differing, std::vector<QString>{});
}

// ---------------------------------------------------------------------------------------------
// Activation

TEST_F(FrameworkTest, TheWindowLosingActivationHearsFirst) {
  CMDIChildWnd* first = NewWindow();
  CMDIChildWnd* second = NewWindow();
  main_->MDIActivate(first);
  main_->MDIActivate(second);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"activate Doc1", "deactivate Doc1", "activate Doc2",
                                               "deactivate Doc2", "activate Doc1",
                                               "deactivate Doc1", "activate Doc2"}));
  second->DestroyWindow();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"deactivate Doc2", "activate Doc1"}));
  EXPECT_EQ(main_->MDIGetActive(), first);
}

TEST_F(FrameworkTest, MenuFollowsTheActiveWindow) {
  EXPECT_EQ(main_->currentMenu(), FindMenu(kFrameId));
  CMDIChildWnd* child = NewWindow();
  EXPECT_EQ(main_->currentMenu(), FindMenu(kChildId));
  ASSERT_EQ(main_->mainWindow()->menuBar()->actions().size(), 1);
  EXPECT_EQ(main_->mainWindow()->menuBar()->actions()[0]->text(), QStringLiteral("Child"));
  child->DestroyWindow();
  EXPECT_EQ(main_->currentMenu(), FindMenu(kFrameId));
}

TEST_F(FrameworkTest, TitleNamesTheActiveWindow) {
  EXPECT_EQ(main_->GetWindowText(), QStringLiteral("Frame"));
  CMDIChildWnd* first = NewWindow();
  EXPECT_EQ(main_->GetWindowText(), QStringLiteral("Frame - Doc1"));
  main_->RunUserCommand(ID_WINDOW_NEW);
  CMDIChildWnd* second = main_->MDIGetActive();
  ASSERT_NE(second, first);
  EXPECT_EQ(first->subWindow()->windowTitle(), QStringLiteral("Doc1:1"));
  EXPECT_EQ(main_->GetWindowText(), QStringLiteral("Frame - Doc1:2"));
  first->GetActiveDocument()->SetTitle("Renamed");
  EXPECT_EQ(main_->GetWindowText(), QStringLiteral("Frame - Renamed:2"));
  second->DestroyWindow();
  EXPECT_EQ(main_->GetWindowText(), QStringLiteral("Frame - Renamed"));
  first->DestroyWindow();
  EXPECT_EQ(main_->GetWindowText(), QStringLiteral("Frame"));
}

}  // namespace
