#pragma once
// Frame windows: a window with a view or with child frames, its bars, its menu, its
// accelerators and the message pane of its status bar. The bars' docking is in
// control_bars.cpp, menus in menus.cpp, accelerators in accelerators.cpp.
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <optional>
#include <vector>

#include "base/resources.h"
#include "framework/control_bars.h"
#include "framework/ids.h"
#include "framework/window.h"

class CDocument;
class CView;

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
  // What the message pane shows while nothing else is held or pointed at: the idle text.
  virtual QString IdleMessageText() const;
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
  // Shows the items of `popup` as a context menu at `screenPos` until the user chooses or
  // dismisses it; a chosen command runs through this frame's routing, as a menu bar item's does.
  void TrackPopupMenu(const MenuItem& popup, QPoint screenPos);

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
  // Gives the frame's accelerators the first look at keys, before Qt's widget shortcuts.
  void InstallAccelerators();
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
