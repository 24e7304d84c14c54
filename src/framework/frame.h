#pragma once
// Frame windows, control bars and the multiple-document interface.
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <memory>
#include <optional>
#include <vector>

#include "framework/controls.h"
#include "framework/resources.h"
#include "framework/window.h"

class CDocument;
class CView;
class CFrameWnd;

// Window styles the program names.
inline constexpr unsigned WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr unsigned FWS_ADDTOTITLE = 0x00008000;
inline constexpr unsigned WS_CHILD = 0x40000000;
inline constexpr unsigned WS_VISIBLE = 0x10000000;

// Control bar styles: alignment (which edges a bar may dock at) and behaviour.
inline constexpr unsigned CBRS_ALIGN_LEFT = 0x1000;
inline constexpr unsigned CBRS_ALIGN_TOP = 0x2000;
inline constexpr unsigned CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr unsigned CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr unsigned CBRS_ALIGN_ANY = 0xF000;
inline constexpr unsigned CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr unsigned CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr unsigned CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | 0x0200;
inline constexpr unsigned CBRS_FLYBY = 0x0020;
inline constexpr unsigned CBRS_TOOLTIPS = 0x0010;
inline constexpr unsigned CBRS_HIDE_INPLACE = 0x0008;

// Framework command ids.
enum FrameworkCommand : unsigned {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_DIRECT = 57608,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_WINDOW_NEW = 57648,
  ID_WINDOW_ARRANGE = 57649,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_WINDOW_TILE_VERT = 57652,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  AFX_IDS_APP_TITLE = 57344,
  AFX_IDS_IDLEMESSAGE = 57345,
  AFX_IDW_STATUS_BAR = 59393,
  ID_INDICATOR_EXT = 59136,
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
  ID_INDICATOR_KANA = 59142,
  ID_SEPARATOR = 0,
};

// A bar docked at an edge of a frame, or floating.
class CControlBar : public CWnd {
 public:
  unsigned barId() const { return barId_; }
  unsigned barStyle() const { return style_; }
  // The edges this bar may dock at (CBRS_ALIGN_*).
  void EnableDocking(unsigned alignments);
  unsigned dockingAlignments() const { return docking_; }
  QToolBar* toolBar() const { return toolBar_; }
  // Brings every control of the bar up to date through `target`'s update handlers.
  virtual void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler);
  // The control whose prompt the status bar shows now: the one that holds `pointed`, the widget
  // under the pointer, or a list whose dropped part is open. Null when there is none or it has
  // no prompt.
  virtual QWidget* PointedControl(const QWidget* pointed) const;

 protected:
  unsigned barId_ = 0;
  unsigned style_ = 0;
  unsigned docking_ = 0;
  QToolBar* toolBar_ = nullptr;
};

// A bar laid out from a dialog template: its controls send their commands and notifications to
// the frame that owns the bar.
class CDialogBar : public CControlBar {
 public:
  bool Create(CFrameWnd* parent, unsigned templateId, unsigned style, unsigned barId);
  CWnd* GetDlgItem(int id) const override { return controls_.Find(id); }
  const ControlSet& controls() const { return controls_; }
  QWidget* page() const { return page_; }
  void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;
  QWidget* PointedControl(const QWidget* pointed) const override;

 private:
  ControlSet controls_;
  QWidget* page_ = nullptr;
};

// The status bar: a stretching message pane and indicator panes that show their text while
// their lock is on.
class CStatusBar : public CControlBar {
 public:
  bool Create(CFrameWnd* parent, unsigned style, unsigned id);
  bool SetIndicators(const unsigned* ids, int count);
  void SetMessageText(const QString& text);
  QString messageText() const;
  // The text an indicator pane shows now ("" while its lock is off).
  QString IndicatorText(unsigned id) const;
  void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;

 private:
  QStatusBar* bar_ = nullptr;
  QLabel* message_ = nullptr;
  std::vector<std::pair<unsigned, QLabel*>> indicators_;
};

// A frame: a window with a view or with child frames, bars, a menu and accelerators.
class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // Creates the frame from its resources (menu, accelerators, title string) and runs OnCreate;
  // false when OnCreate answers -1.
  virtual bool LoadFrame(unsigned resourceId, unsigned style);
  QMainWindow* mainWindow() const { return mainWindow_; }

  virtual CFrameWnd* GetActiveFrame() { return this; }
  CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view) { activeView_ = view; }
  CDocument* GetActiveDocument() const;

  // Routing: the active view (and its document), this frame, then the application.
  bool OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe = false) override;
  // A command chosen by the user (a menu item, an accelerator): its update runs first, and a
  // command that the update disables is not run.
  void RunUserCommand(unsigned id);

  // Docking: the edges the frame offers, docking a bar as a new row, showing and hiding it.
  void EnableDocking(unsigned alignments);
  void DockControlBar(CControlBar* bar);
  void ShowControlBar(CControlBar* bar, bool show, bool delay);
  void RecalcLayout(bool notify = true);
  CControlBar* GetControlBar(unsigned barId) const;
  void AddControlBar(CControlBar* bar);
  const std::vector<CControlBar*>& controlBars() const { return bars_; }

  // The status bar's message pane shows the prompt of the menu item that is highlighted or
  // under the pointer, or of the bar control under the pointer, for as long as it is. A message
  // set here stays until EndMessageText or until a prompt shows; otherwise the idle text shows.
  void SetMessageText(const QString& text);
  void EndMessageText();
  // Brings the message pane in line with what is highlighted and pointed at now; idle time does
  // this after every input.
  void UpdateMessagePane();
  // Puts the frame's title together; FWS_ADDTOTITLE adds the active document's.
  virtual void OnUpdateFrameTitle(bool addToTitle);
  // Idle-time update of the bars and the title.
  virtual void OnIdleUpdateCmdUI();
  // Accelerators of this frame; true when the event was one and its command ran.
  virtual bool PreTranslateMessage(QObject* receiver, QEvent* event);
  // Whether the key is one this frame translates itself, before any shortcut of Qt's widgets.
  virtual bool IsFrameKey(const QKeyEvent& key) const;

  unsigned frameStyle() const { return style_; }
  const QString& baseTitle() const { return baseTitle_; }
  // The frame's own menu, shown while no child window brings its own.
  const MenuTemplate* defaultMenu() const { return defaultMenu_; }
  // Shows `menu` as the menu bar (null shows none).
  void SetMenu(const MenuTemplate* menu);
  const MenuTemplate* currentMenu() const { return menu_; }
  const std::vector<QMenu*>& menus() const { return menuPopups_; }
  // The menu bar's item of command `id`, in any popup or submenu; null when the menu has none.
  QAction* FindMenuItem(unsigned id) const;
  // Brings the items of `menu` up to date through the update handlers, as when it opens.
  void UpdateMenu(QMenu& menu);

 protected:
  // For a frame being destroyed: its control bars, members of the derived frame, are gone
  // already, so nothing may reach them through the frame any more.
  void ForgetControlBars() { bars_.clear(); }
  virtual int OnCreate();
  // Makes what fills the frame's client area, before OnCreate runs.
  virtual void OnCreateClient() {}
  // Asked when the user closes the frame; the default destroys it.
  virtual void OnClose();
  QMenu* BuildPopup(const MenuItem& item, QWidget* parent);
  // Whether an input event for `receiver` is the frame's to translate.
  bool IsOwnInput(QObject* receiver) const;
  // The entry of the frame's accelerator table that the key matches, or null.
  const Accelerator* AcceleratorFor(const QKeyEvent& key) const;

  QMainWindow* mainWindow_ = nullptr;
  unsigned style_ = 0;
  QString baseTitle_;
  const AcceleratorTable* accelerators_ = nullptr;
  const MenuTemplate* defaultMenu_ = nullptr;

 private:
  class AcceleratorsFirst;
  class PointerTracker;
  QObject* PointedPromptSource() const;
  bool IsOwnMenu(const QWidget* menu) const;
  CView* activeView_ = nullptr;
  QPointer<QObject> promptSource_;  // the item or control whose prompt shows, if any
  QPointer<QAction> pointedItem_;   // the menu item under the pointer, enabled or not
  PointerTracker* pointer_ = nullptr;
  std::optional<QString> heldMessage_;
  std::vector<CControlBar*> bars_;
  unsigned frameDocking_ = 0;
  Qt::ToolBarAreas dockedAreas_;
  const MenuTemplate* menu_ = nullptr;
  std::vector<QMenu*> menuPopups_;
};

class CMDIChildWnd;

// The main frame of a multiple-document program: child frames inside an MDI area.
class CMDIFrameWnd : public CFrameWnd {
 public:
  ~CMDIFrameWnd() override;
  CFrameWnd* GetActiveFrame() override;
  CMDIChildWnd* MDIGetActive() const { return activeChild_; }
  QMdiArea* mdiArea() const { return mdiArea_; }

  bool OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe = false) override;
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;
  void OnUpdateFrameTitle(bool addToTitle) override;
  void OnIdleUpdateCmdUI() override;
  bool PreTranslateMessage(QObject* receiver, QEvent* event) override;
  bool IsFrameKey(const QKeyEvent& key) const override;

  void MDIActivate(CMDIChildWnd* child);
  // The next chord window (the one below the active, which goes to the bottom), or the previous
  // one (the bottom one), as Ctrl+F6 and Ctrl+Shift+F6 step through them.
  void MDINext(bool previous = false);
  // Gives a new child window the platform's default place: three quarters of the MDI area,
  // each new window a title bar's height further down and right than the one before.
  void PlaceNewChild(CMDIChildWnd& child);
  void MDICascade();
  // Horizontal tiling puts the windows one above the other, vertical side by side.
  void MDITile(bool horizontal);
  void MDIIconArrange();
  const std::vector<CMDIChildWnd*>& children() const { return children_; }

  // Child frames are owned here from their creation; a destroyed one is deleted once control is
  // back in the event loop, since its destruction may start inside its own handlers.
  void AddChild(std::unique_ptr<CMDIChildWnd> child);
  void RemoveChild(CMDIChildWnd* child);

 protected:
  void OnCreateClient() override;
  void OnClose() override;

 private:
  void OnSubWindowActivated(QMdiSubWindow* window);
  void OnWindowNew();
  void OnWindowArrange() { MDIIconArrange(); }
  void OnWindowCascade() { MDICascade(); }
  void OnWindowTileHorz() { MDITile(true); }
  void OnWindowTileVert() { MDITile(false); }
  void OnUpdateMDIWindowCmd(CCmdUI* ui);

  // The keys every child window of a multiple-document frame has: Ctrl+F4 closes the active
  // one, Ctrl+F6 steps to the next and Ctrl+Shift+F6 to the previous.
  enum class ChildKey { kNone, kClose, kNext, kPrevious };
  ChildKey ChildKeyFor(const QKeyEvent& key) const;
  QSize DefaultChildSize() const;
  int ChildStep(const CMDIChildWnd& child) const;
  void DeleteClosedChildren();
  void PlaceWaitingChildren();
  QMdiArea* mdiArea_ = nullptr;
  std::vector<CMDIChildWnd*> children_;
  std::vector<std::unique_ptr<CMDIChildWnd>> owned_;
  std::vector<std::unique_ptr<CMDIChildWnd>> closed_;
  CMDIChildWnd* activeChild_ = nullptr;
  int placedChildren_ = 0;
  std::vector<CMDIChildWnd*> waitingForPlace_;
};

// A child frame of the MDI area, holding one view.
class CMDIChildWnd : public CFrameWnd {
 public:
  CMDIChildWnd() = default;
  ~CMDIChildWnd() override;

  // Creates the child window inside `parent` with the view as its content; the parent takes
  // ownership of the frame. Null when it cannot be made.
  static CMDIChildWnd* Create(std::unique_ptr<CMDIChildWnd> frame, CMDIFrameWnd* parent,
                              std::unique_ptr<CView> view, const MenuTemplate* menu);
  QMdiSubWindow* subWindow() const { return subWindow_; }
  CMDIFrameWnd* GetMDIFrame() const { return mdiFrame_; }
  const MenuTemplate* sharedMenu() const { return sharedMenu_; }

  // Routing inside the child: its view (and the view's document), then its own maps.
  bool OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe = false) override;

  // The window becomes active or stops being active. The base switches the main frame's menu.
  virtual void OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated);
  // The caption: the document's title, with ":n" when several windows show that document.
  void OnUpdateFrameTitle(bool addToTitle) override;
  int windowNumber() const { return windowNumber_; }
  void SetWindowNumber(int number) { windowNumber_ = number; }
  void DestroyWindow() override;

 protected:
  void OnClose() override;

 private:
  void NumberAmongSiblings();
  void RenumberSiblings(CDocument* document);
  void BuildSystemMenu();
  CMDIFrameWnd* mdiFrame_ = nullptr;
  QMdiSubWindow* subWindow_ = nullptr;
  std::unique_ptr<CView> view_;
  const MenuTemplate* sharedMenu_ = nullptr;
  int windowNumber_ = 0;
  bool destroying_ = false;
};
