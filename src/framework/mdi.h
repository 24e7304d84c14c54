#pragma once
// The multiple-document interface: the main frame with its MDI area and the child frames in it.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <vector>

#include "framework/frame_wnd.h"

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
  // The frame is closing its child windows on its way out.
  bool IsClosing() const { return closing_; }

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
  bool closing_ = false;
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
