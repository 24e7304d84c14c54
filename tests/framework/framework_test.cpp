// The document/view framework on Qt, driven through small command targets of its own: routing,
// the update of menus and bars, accelerators, activation, the multiple-document window commands,
// dialog bars, the status bar and the main window's title.
#include <gtest/gtest.h>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/document.h"
#include "framework/frame.h"
#include "framework/view.h"
#include "pointer.h"
#include "resources/tavlo_resources.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Resources of the test program

enum : unsigned {
  kFrameId = 7000,  // main frame: title, menu, accelerators
  kChildId = 7001,  // child frames: menu and template string
  kBarTemplate = 7100,
  kBarId = 7199,
};

// Routing: each target handles a range that starts at kRouteAll, the view the shortest, the
// application the longest, so the id says who is first to have it.
enum : unsigned {
  kRouteAll = 100,  // view, document, child frame, main frame, application
  kRouteDoc = 101,  // document onwards
  kRouteChild = 102,
  kRouteMain = 103,
  kRouteApp = 104,
  kRouteNobody = 105,
  kSelection = 110,  // a selection change for the document, a plain command for the main frame
};

// Update.
enum : unsigned {
  kCommandOnly = 200,       // a command handler in the main frame, no update handler
  kNoHandler = 201,         // nothing at all
  kDisabledByUpdate = 202,  // a command handler in the application, disabled by the document
  kCheckedByView = 203,     // the view checks it, the main frame would uncheck it
  kCheckOnly = 204,         // the main frame's update handler only sets the check mark
  kIndicatorOn = 250,       // status bar panes: one whose update handler turns it on
  kIndicatorOff = 251,
};

// Bar controls.
enum : int {
  kDocButton = 300,  // a push button whose command the document handles
  kDeadButton = 301,
  kList = 302,
  kNote = 303,
};

constexpr MenuItem kSeparator{};
constexpr MenuItem kMainItems[] = {
    {kCommandOnly, "Command only"}, kSeparator, {kNoHandler, "None"}};
constexpr MenuItem kMainBar[] = {{0, "Main", kMainItems}};
constexpr MenuItem kWindowItems[] = {{ID_WINDOW_NEW, "New window"}};
constexpr MenuItem kChildItems[] = {
    {kCommandOnly, "Command only"}, {kNoHandler, "None"},       {kDisabledByUpdate, "Disabled"},
    {kCheckedByView, "Checked"},    {kCheckOnly, "Check only"}, {0, "Windows", kWindowItems},
};
constexpr MenuItem kChildBar[] = {{0, "Child", kChildItems}};
constexpr MenuTemplate kMenus[] = {{kFrameId, kMainBar}, {kChildId, kChildBar}};

constexpr unsigned kAlt = Accelerator::kAlt;
constexpr Accelerator kKeys[] = {
    {.key = Qt::Key_1, .modifiers = kAlt, .command = kRouteAll},
    {.character = u'-', .modifiers = kAlt, .command = kRouteDoc},
    {.character = u'^', .modifiers = kAlt, .command = kRouteChild},
    {.key = Qt::Key_2, .modifiers = kAlt, .command = kDisabledByUpdate},
    {.key = Qt::Key_F6, .modifiers = Accelerator::kNone, .command = kNoHandler},
};
constexpr AcceleratorTable kAccelerators[] = {{kFrameId, kKeys}};

constexpr ControlTemplate kBarControls[] = {
    {ControlKind::kPushButton, kDocButton, "Doc", QRect(4, 1, 15, 15), kTabStop},
    {ControlKind::kPushButton, kDeadButton, "Dead", QRect(19, 1, 15, 15), kTabStop},
    {ControlKind::kComboDropList, kList, {}, QRect(40, 2, 60, 80), kTabStop | kVScroll},
    {ControlKind::kMultiLineEdit, kNote, {}, QRect(105, 1, 80, 15), kTabStop | kVScroll},
};
constexpr DialogTemplate kDialogs[] = {
    {kBarTemplate, {}, QSize(190, 17), "Sans", 9, kBarControls},
};

constexpr StringEntry kStrings[] = {
    {kFrameId, "Frame"},
    {kChildId, "\nDoc\nDoc\n\n\n\n"},
    {AFX_IDS_IDLEMESSAGE, "Idle"},
    {kIndicatorOn, "ON"},
    {kIndicatorOff, "OFF"},
    {static_cast<unsigned>(kDocButton), "Prompt of the button\nTip of the button"},
    {kCommandOnly, "Prompt of command only"},
    {kNoHandler, "Prompt of none"},
};

constexpr ResourceSet kResources{kMenus, kAccelerators, kDialogs, kStrings};

// ---------------------------------------------------------------------------------------------
// Command targets that write down what reached them

std::vector<std::string> journal;

void Note(const std::string& who, unsigned id) {
  journal.push_back(who + " " + std::to_string(id));
}

class TestDoc : public CDocument {
 public:
  bool OnNewDocument() override {
    created = true;
    return CDocument::OnNewDocument();
  }
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override {
    static constexpr CommandEntry<TestDoc> kMap[] = {
        OnCommandRange(kRouteAll, kRouteDoc, &TestDoc::OnRouted),
        OnNotify(kSelection, CBN_SELCHANGE, &TestDoc::OnSelection),
        OnUpdate(kDisabledByUpdate, &TestDoc::OnUpdateDisable),
        OnCommandRange(kDocButton, kDocButton, &TestDoc::OnRouted),
        OnNotify(kList, CBN_SELCHANGE, &TestDoc::OnListChange),
        OnNotify(kNote, EN_CHANGE, &TestDoc::OnNoteChange),
    };
    return Dispatch<TestDoc>(*this, kMap, id, code, ui, probe) ||
           CDocument::OnCommandMap(id, code, ui, probe);
  }
  bool created = false;

 private:
  void OnRouted(unsigned id) { Note("document", id); }
  void OnSelection() { Note("document selection", kSelection); }
  void OnUpdateDisable(CCmdUI* ui) { ui->Enable(false); }
  void OnListChange() { Note("list change", kList); }
  void OnNoteChange() { Note("note change", kNote); }
};

class TestView : public CView {
 public:
  void OnDraw(CDC*) override {}
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override {
    static constexpr CommandEntry<TestView> kMap[] = {
        OnCommandRange(kRouteAll, kRouteAll, &TestView::OnRouted),
        ::OnUpdate(kCheckedByView, &TestView::OnUpdateCheck),
    };
    return Dispatch<TestView>(*this, kMap, id, code, ui, probe) ||
           CView::OnCommandMap(id, code, ui, probe);
  }

 private:
  void OnRouted(unsigned id) { Note("view", id); }
  void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
};

class TestChild : public CMDIChildWnd {
 public:
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override {
    static constexpr CommandEntry<TestChild> kMap[] = {
        OnCommandRange(kRouteAll, kRouteChild, &TestChild::OnRouted),
    };
    return Dispatch<TestChild>(*this, kMap, id, code, ui, probe) ||
           CMDIChildWnd::OnCommandMap(id, code, ui, probe);
  }
  void OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) override {
    CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
    auto* document = dynamic_cast<TestDoc*>(GetActiveDocument());
    const bool ready = document != nullptr && document->created;
    journal.push_back(std::string(activate ? "activate " : "deactivate ") +
                      (document != nullptr ? document->GetTitle() : std::string("?")) +
                      (ready ? "" : " (not ready)"));
  }

 private:
  void OnRouted(unsigned id) { Note("child frame", id); }
};

class TestMain : public CMDIFrameWnd {
 public:
  CStatusBar statusBar;
  CDialogBar bar;

  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override {
    static constexpr CommandEntry<TestMain> kMap[] = {
        OnCommandRange(kRouteAll, kRouteMain, &TestMain::OnRouted),
        OnCommandRange(kSelection, kSelection, &TestMain::OnRouted),
        OnCommandRange(kCommandOnly, kCommandOnly, &TestMain::OnRouted),
        OnUpdate(kCheckedByView, &TestMain::OnUpdateUncheck),
        OnCommandRange(kCheckOnly, kCheckOnly, &TestMain::OnRouted),
        OnUpdate(kCheckOnly, &TestMain::OnUpdateCheck),
        OnUpdate(kIndicatorOn, &TestMain::OnUpdateIndicatorOn),
    };
    return Dispatch<TestMain>(*this, kMap, id, code, ui, probe) ||
           CMDIFrameWnd::OnCommandMap(id, code, ui, probe);
  }

 protected:
  int OnCreate() override {
    static constexpr unsigned kPanes[] = {ID_SEPARATOR, kIndicatorOn, kIndicatorOff};
    if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !statusBar.SetIndicators(kPanes, 3)) {
      return -1;
    }
    EnableDocking(CBRS_ALIGN_ANY);
    if (!bar.Create(this, kBarTemplate, CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS, kBarId))
      return -1;
    bar.EnableDocking(CBRS_ALIGN_TOP);
    DockControlBar(&bar);
    return 0;
  }

 private:
  void OnRouted(unsigned id) { Note("main frame", id); }
  void OnUpdateUncheck(CCmdUI* ui) { ui->SetCheck(0); }
  void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
  void OnUpdateIndicatorOn(CCmdUI* ui) { ui->Enable(true); }
};

class TestApp : public CWinApp {
 public:
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override {
    static constexpr CommandEntry<TestApp> kMap[] = {
        OnCommandRange(kRouteAll, kRouteApp, &TestApp::OnRouted),
        OnCommandRange(kDisabledByUpdate, kDisabledByUpdate, &TestApp::OnRouted),
    };
    return Dispatch<TestApp>(*this, kMap, id, code, ui, probe) ||
           CWinApp::OnCommandMap(id, code, ui, probe);
  }

 private:
  void OnRouted(unsigned id) { Note("application", id); }
};

class FrameworkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstallResources(kResources); }
  static void TearDownTestSuite() { InstallResources(TavloResources()); }

  void SetUp() override {
    journal.clear();
    app_ = std::make_unique<TestApp>();
    app_->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        kChildId, [] { return std::make_unique<TestDoc>(); },
        [] { return std::make_unique<TestChild>(); }, [] { return std::make_unique<TestView>(); }));
    auto frame = std::make_unique<TestMain>();
    main_ = frame.get();
    ASSERT_TRUE(main_->LoadFrame(kFrameId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app_->SetMainWnd(std::move(frame));
    main_->mainWindow()->resize(800, 600);
    main_->mainWindow()->show();
    app_->InstallInputFilter();
  }
  void TearDown() override {
    app_.reset();
    QCoreApplication::processEvents();
  }

  CMDIChildWnd* NewWindow() {
    main_->RunUserCommand(ID_FILE_NEW);
    return main_->MDIGetActive();
  }
  // The journal since the last call.
  std::vector<std::string> Heard() { return std::exchange(journal, {}); }

  QAction* ItemFor(unsigned id) const { return main_->FindMenuItem(id); }
  // Opens the menu holding `id` as the user does, which runs the update handlers.
  QAction* OpenMenuFor(unsigned id) {
    QAction* action = ItemFor(id);
    if (action != nullptr) {
      auto* menu = qobject_cast<QMenu*>(action->parent());
      emit menu->aboutToShow();
    }
    return action;
  }
  QWidget* Control(int id) const { return main_->bar.GetDlgItem(id)->GetSafeWidget(); }
  // The status bar's message pane once the program is idle again.
  QString Pane() {
    app_->OnIdle();
    return main_->statusBar.messageText();
  }

  std::unique_ptr<TestApp> app_;
  TestMain* main_ = nullptr;
};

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
  ItemFor(kCommandOnly)->trigger();
  QTest::keyClick(main_->mainWindow(), Qt::Key_Minus, Qt::AltModifier);
  QTest::mouseClick(Control(kDocButton), Qt::LeftButton);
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
  QAction* item = OpenMenuFor(kDisabledByUpdate);
  item->setEnabled(true);  // stale: the state changed since the menu was shown
  item->trigger();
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
  CMDIChildWnd* other = active == windows[0] ? windows[2] : windows[0];
  active->subWindow()->systemMenu()->actions().back()->trigger();
  EXPECT_EQ(main_->MDIGetActive(), other);
  for (QAction* action : other->subWindow()->systemMenu()->actions()) {
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4))
      action->trigger();
  }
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
