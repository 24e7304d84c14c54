#pragma once
// What the framework's tests share: the resources of a small test program, command targets that
// write down what reached them, and a fixture with a main frame of them on the screen.
#include <gtest/gtest.h>
#include <QMenu>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/document.h"
#include "framework/frame.h"
#include "framework/view.h"
#include "pointer.h"
#include "resources/tavlo_resources.h"

namespace framework_test {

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
constexpr MenuItem kMainBar[] = {{0, "Main", {}, kMainItems}};
constexpr MenuItem kWindowItems[] = {{ID_WINDOW_NEW, "New window"}};
constexpr MenuItem kChildItems[] = {
    {kCommandOnly, "Command only"}, {kNoHandler, "None"},       {kDisabledByUpdate, "Disabled"},
    {kCheckedByView, "Checked"},    {kCheckOnly, "Check only"}, {0, "Windows", {}, kWindowItems},
};
constexpr MenuItem kChildBar[] = {{0, "Child", {}, kChildItems}};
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
    {ControlKind::kPushButton, kDocButton, "Doc", {}, QRect(4, 1, 15, 15), kTabStop},
    {ControlKind::kPushButton, kDeadButton, "Dead", {}, QRect(19, 1, 15, 15), kTabStop},
    {ControlKind::kComboDropList, kList, {}, {}, QRect(40, 2, 60, 80), kTabStop | kVScroll},
    {ControlKind::kMultiLineEdit, kNote, {}, {}, QRect(105, 1, 80, 15), kTabStop | kVScroll},
};
constexpr DialogTemplate kDialogs[] = {
    {kBarTemplate, {}, {}, QSize(190, 17), "Sans", 9, kBarControls},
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
    {IDS_SYSMENU_RESTORE, "元のサイズに戻す(&R)"},
    {IDS_SYSMENU_MOVE, "移動(&M)"},
    {IDS_SYSMENU_SIZE, "サイズ変更(&S)"},
    {IDS_SYSMENU_MINIMIZE, "最小化(&N)"},
    {IDS_SYSMENU_MAXIMIZE, "最大化(&X)"},
    {IDS_SYSMENU_CLOSE, "閉じる(&C)"},
    {IDS_SYSMENU_NEXT, "次のウィンドウ(&T)"},
};

constexpr ResourceSet kResources{kMenus, kAccelerators, kDialogs, kStrings};

// ---------------------------------------------------------------------------------------------
// Command targets that write down what reached them

inline std::vector<std::string> journal;
// What the document does besides writing it down when the note field tells it of a change.
inline std::function<void()> onNoteChange;

inline void Note(const std::string& who, unsigned id) {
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
  void OnNoteChange() {
    Note("note change", kNote);
    if (onNoteChange)
      onNoteChange();
  }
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
    onNoteChange = nullptr;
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
  // Opens the menu holding `id` from the menu bar with a click, as the user does.
  QAction* ClickOpenMenuFor(unsigned id) {
    QAction* action = ItemFor(id);
    EXPECT_NE(action, nullptr);
    if (action != nullptr) {
      EXPECT_TRUE(pointer::OpenFromMenuBar(*main_->mainWindow()->menuBar(),
                                           *qobject_cast<QMenu*>(action->parent())));
    }
    return action;
  }
  // Chooses the item `id` from the menu bar: a click on its menu's title, then on the item.
  void ChooseFromMenu(unsigned id) {
    if (QAction* action = ClickOpenMenuFor(id))
      pointer::Choose(*qobject_cast<QMenu*>(action->parent()), *action);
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

}  // namespace framework_test
