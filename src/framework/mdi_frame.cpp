#include "framework/mdi.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "base/codepage.h"
#include "framework/app.h"
#include "framework/document.h"
#include "framework/event_hook.h"
#include "framework/view.h"

// ---------------------------------------------------------------------------------------------
// CMDIFrameWnd

CMDIFrameWnd::~CMDIFrameWnd() {
  // The chord windows go after the bars, which the derived frame held: a window losing the
  // activation as it goes must find none.
  ForgetControlBars();
  std::vector<CMDIChildWnd*> open = children_;
  for (CMDIChildWnd* child : open)
    child->DestroyWindow();
  closed_.clear();
}

void CMDIFrameWnd::OnCreateClient() {
  mdiArea_ = new QMdiArea(mainWindow_);
  mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  mainWindow_->setCentralWidget(mdiArea_);
  QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, mdiArea_,
                   [this](QMdiSubWindow* window) { OnSubWindowActivated(window); });
  // Windows made while the frame was still hidden get their place once the area has its size.
  new EventHook(mainWindow_, [this](QEvent* event) {
    if (event->type() == QEvent::Show)
      PlaceWaitingChildren();
    return false;
  });
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  return activeChild_ != nullptr ? static_cast<CFrameWnd*>(activeChild_) : this;
}

bool CMDIFrameWnd::OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe) {
  // The active chord window first (its view, its document, its frame), then this frame, then
  // the application.
  if (activeChild_ != nullptr && activeChild_->OnCmdMsg(id, code, ui, probe))
    return true;
  if (OnCommandMap(id, code, ui, probe))
    return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, ui, probe);
}

bool CMDIFrameWnd::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CMDIFrameWnd> kMap[] = {
      OnCommand(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew),
      OnCommand(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnWindowArrange),
      OnCommand(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade),
      OnCommand(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTileHorz),
      OnCommand(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowTileVert),
      OnUpdateRange(ID_WINDOW_NEW, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd),
  };
  return Dispatch<CMDIFrameWnd>(*this, kMap, id, code, ui, probe) ||
         CFrameWnd::OnCommandMap(id, code, ui, probe);
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui) {
  ui->Enable(activeChild_ != nullptr);
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool addToTitle) {
  QString title = baseTitle_;
  if (addToTitle && (style_ & FWS_ADDTOTITLE) && activeChild_ != nullptr &&
      activeChild_->subWindow() != nullptr) {
    title += QStringLiteral(" - ") + activeChild_->subWindow()->windowTitle();
  }
  if (GetWindowText() != title)
    SetWindowText(title);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
  for (CMDIChildWnd* child : children_)
    child->OnUpdateFrameTitle(true);
  CFrameWnd::OnIdleUpdateCmdUI();
}

bool CMDIFrameWnd::PreTranslateMessage(QObject* receiver, QEvent* event) {
  // The child windows' own keys come first, wherever the focus is in the frame; none of them is
  // in the accelerator table.
  if (event->type() == QEvent::KeyPress && IsOwnInput(receiver)) {
    switch (ChildKeyFor(*static_cast<QKeyEvent*>(event))) {
      case ChildKey::kClose:
        activeChild_->subWindow()->close();
        return true;
      case ChildKey::kNext:
        MDINext(false);
        return true;
      case ChildKey::kPrevious:
        MDINext(true);
        return true;
      case ChildKey::kNone:
        break;
    }
  }
  // Chord windows have no table of their own: the main frame's applies in all of them.
  return CFrameWnd::PreTranslateMessage(receiver, event);
}

bool CMDIFrameWnd::IsFrameKey(const QKeyEvent& key) const {
  return ChildKeyFor(key) != ChildKey::kNone || CFrameWnd::IsFrameKey(key);
}

CMDIFrameWnd::ChildKey CMDIFrameWnd::ChildKeyFor(const QKeyEvent& key) const {
  if (activeChild_ == nullptr || activeChild_->subWindow() == nullptr)
    return ChildKey::kNone;
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() == Qt::Key_F4 && modifiers == Qt::ControlModifier)
    return ChildKey::kClose;
  if (key.key() == Qt::Key_F6 && modifiers == Qt::ControlModifier)
    return ChildKey::kNext;
  if (key.key() == Qt::Key_F6 && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
    return ChildKey::kPrevious;
  return ChildKey::kNone;
}

void CMDIFrameWnd::MDINext(bool previous) {
  if (mdiArea_ == nullptr || activeChild_ == nullptr)
    return;
  // Bottom to top; the active window is on top.
  QList<QMdiSubWindow*> stack = mdiArea_->subWindowList(QMdiArea::StackingOrder);
  stack.removeIf([](QMdiSubWindow* window) { return window->isHidden(); });
  if (stack.size() < 2)
    return;
  QMdiSubWindow* leaving = activeChild_->subWindow();
  stack.removeOne(leaving);
  QMdiSubWindow* next = previous ? stack.front() : stack.back();
  for (CMDIChildWnd* child : children_) {
    if (child->subWindow() == next) {
      next->raise();
      MDIActivate(child);
    }
  }
  if (!previous)
    leaving->lower();
}

void CMDIFrameWnd::AddChild(std::unique_ptr<CMDIChildWnd> child) {
  children_.push_back(child.get());
  owned_.push_back(std::move(child));
}

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child) {
  std::erase(children_, child);
  std::erase(waitingForPlace_, child);
  if (activeChild_ == child) {
    activeChild_ = nullptr;
    // The window that goes stops being active first.
    child->OnMDIActivate(false, nullptr, child);
  }
  for (auto& owned : owned_) {
    if (owned.get() == child)
      closed_.push_back(std::move(owned));
  }
  std::erase(owned_, nullptr);
  QTimer::singleShot(0, mdiArea_, [this] { DeleteClosedChildren(); });
}

void CMDIFrameWnd::DeleteClosedChildren() {
  closed_.clear();
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* window) {
  CMDIChildWnd* next = nullptr;
  for (CMDIChildWnd* child : children_) {
    if (child->subWindow() == window)
      next = child;
  }
  if (next == nullptr && window != nullptr)
    return;  // not one of ours (yet)
  if (next == activeChild_)
    return;
  CMDIChildWnd* previous = activeChild_;
  // The window losing activation hears of it first.
  if (previous != nullptr)
    previous->OnMDIActivate(false, next, previous);
  activeChild_ = next;
  if (next != nullptr)
    next->OnMDIActivate(true, next, previous);
  OnUpdateFrameTitle(true);
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
  if (child == nullptr || mdiArea_ == nullptr)
    return;
  mdiArea_->setActiveSubWindow(child->subWindow());
  // A hidden main window gets no activation from Qt; it is carried out here all the same.
  if (activeChild_ != child)
    OnSubWindowActivated(child->subWindow());
}

void CMDIFrameWnd::PlaceWaitingChildren() {
  if (mainWindow_ == nullptr || mainWindow_->layout() == nullptr)
    return;
  mainWindow_->layout()->activate();
  std::vector<CMDIChildWnd*> waiting;
  waiting.swap(waitingForPlace_);
  for (CMDIChildWnd* child : waiting)
    PlaceNewChild(*child);
}

void CMDIFrameWnd::PlaceNewChild(CMDIChildWnd& child) {
  if (mdiArea_ == nullptr || child.subWindow() == nullptr)
    return;
  if (!mainWindow_->isVisible()) {
    waitingForPlace_.push_back(&child);
    return;
  }
  const QSize area = mdiArea_->viewport()->size();
  const QSize size = DefaultChildSize();
  const int step = ChildStep(child);
  // Wrap round before a window would reach past the area's bottom right corner.
  const int room =
      std::max(1, std::min(area.width() - size.width(), area.height() - size.height()) / step + 1);
  const int slot = placedChildren_++ % room;
  child.subWindow()->setGeometry(slot * step, slot * step, size.width(), size.height());
}

QSize CMDIFrameWnd::DefaultChildSize() const {
  const QSize area = mdiArea_->viewport()->size();
  return {std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 120)};
}

int CMDIFrameWnd::ChildStep(const CMDIChildWnd& child) const {
  return child.subWindow()->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
}

void CMDIFrameWnd::MDICascade() {
  if (mdiArea_ == nullptr)
    return;
  // Every window that is not minimized takes a new window's size, each a title bar further down
  // and right, the active one last and on top.
  std::vector<CMDIChildWnd*> windows;
  for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
    for (CMDIChildWnd* child : children_) {
      if (child->subWindow() == window && !window->isHidden() && !window->isMinimized())
        windows.push_back(child);
    }
  }
  if (windows.empty())
    return;
  const QSize area = mdiArea_->viewport()->size();
  const QSize size = DefaultChildSize();
  const int step = ChildStep(*windows.front());
  const int room =
      std::max(1, std::min(area.width() - size.width(), area.height() - size.height()) / step + 1);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i]->subWindow();
    const int slot = static_cast<int>(i) % room;
    window->showNormal();
    window->setGeometry(slot * step, slot * step, size.width(), size.height());
    window->raise();
  }
}

void CMDIFrameWnd::MDITile(bool horizontal) {
  if (mdiArea_ == nullptr)
    return;
  std::vector<QMdiSubWindow*> windows;
  int iconHeight = 0;
  for (CMDIChildWnd* child : children_) {
    QMdiSubWindow* window = child->subWindow();
    if (window == nullptr || window->isHidden())
      continue;
    if (window->isMinimized())
      iconHeight = std::max(iconHeight, window->height());
    else
      windows.push_back(window);
  }
  if (windows.empty())
    return;
  // Minimized windows keep their row along the bottom edge; the others share what is left.
  QRect area = mdiArea_->viewport()->rect();
  area.setBottom(area.bottom() - iconHeight);
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[static_cast<size_t>(i)];
    window->showNormal();
    if (horizontal) {
      const int top = area.height() * i / count;
      const int bottom = area.height() * (i + 1) / count;
      window->setGeometry(area.left(), area.top() + top, area.width(), bottom - top);
    } else {
      const int left = area.width() * i / count;
      const int right = area.width() * (i + 1) / count;
      window->setGeometry(area.left() + left, area.top(), right - left, area.height());
    }
  }
}

void CMDIFrameWnd::MDIIconArrange() {
  if (mdiArea_ == nullptr)
    return;
  // Minimized windows line up along the bottom edge, left to right, a further row above when
  // one is full.
  const QRect area = mdiArea_->viewport()->rect();
  int x = 0;
  int bottom = area.bottom() + 1;
  for (CMDIChildWnd* child : children_) {
    QMdiSubWindow* window = child->subWindow();
    if (window == nullptr || window->isHidden() || !window->isMinimized())
      continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      bottom -= size.height();
    }
    window->move(x, bottom - size.height());
    x += size.width();
  }
}

void CMDIFrameWnd::OnWindowNew() {
  CDocument* document = activeChild_ != nullptr ? activeChild_->GetActiveDocument() : nullptr;
  if (document == nullptr || document->GetDocTemplate() == nullptr)
    return;
  CMDIChildWnd* frame = document->GetDocTemplate()->CreateNewFrame(*document);
  if (frame != nullptr)
    document->GetDocTemplate()->InitialUpdateFrame(*frame, *document);
}

void CMDIFrameWnd::OnClose() {
  // Every chord window closes, the active one last; then the frame and the program.
  // The bars go first: chord windows closing at shut-down find no bars to bring in line.
  closing_ = true;
  for (CControlBar* bar : controlBars())
    bar->DestroyWindow();
  std::vector<CMDIChildWnd*> closing = children_;
  std::reverse(closing.begin(), closing.end());
  for (CMDIChildWnd* child : closing)
    child->DestroyWindow();
  closed_.clear();
  mdiArea_ = nullptr;
  CWnd::DestroyWindow();
  mainWindow_ = nullptr;
  QCoreApplication::quit();
}
