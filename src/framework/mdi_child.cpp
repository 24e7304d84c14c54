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
#include "base/resources.h"
#include "framework/app.h"
#include "framework/document.h"
#include "framework/event_hook.h"
#include "framework/view.h"

// ---------------------------------------------------------------------------------------------
// CMDIChildWnd

CMDIChildWnd::~CMDIChildWnd() {
  destroying_ = true;
  view_.reset();
  delete subWindow_;
}

CMDIChildWnd* CMDIChildWnd::Create(std::unique_ptr<CMDIChildWnd> frame, CMDIFrameWnd* parent,
                                   std::unique_ptr<CView> view, const MenuTemplate* menu) {
  if (parent == nullptr || parent->mdiArea() == nullptr)
    return nullptr;
  CMDIChildWnd* self = frame.get();
  self->mdiFrame_ = parent;
  self->sharedMenu_ = menu;
  self->view_ = std::move(view);
  self->subWindow_ = new QMdiSubWindow;
  self->subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
  // The child window's icon is its template's, as its menu is.
  if (const QString icon = QStringLiteral(":/icons/%1").arg(menu != nullptr ? menu->id : 0u);
      QFile::exists(icon)) {
    self->subWindow_->setWindowIcon(LoadIconResource(icon));
  } else {
    self->subWindow_->setWindowIcon(parent->mainWindow()->windowIcon());
  }
  self->view_->SetParentFrame(self);
  self->view_->CreateWidget(self->subWindow_);
  self->subWindow_->setWidget(self->view_->GetSafeWidget());
  self->AttachWidget(self->subWindow_, false);
  parent->mdiArea()->addSubWindow(self->subWindow_);
  self->subWindow_->hide();
  self->SetActiveView(self->view_.get());
  self->BuildSystemMenu();
  self->NumberAmongSiblings();
  parent->AddChild(std::move(frame));
  new EventHook(self->subWindow_, [self](QEvent* event) {
    if (event->type() != QEvent::Close)
      return false;
    event->ignore();
    QTimer::singleShot(0, self->subWindow_, [self] { self->OnClose(); });
    return true;
  });
  return self;
}

// The system menu behind the icon at the left of the title bar, as a child window has it on
// Windows: Qt's own items (which know how to move and size the window) with the platform's
// texts from the string table, close on Ctrl+F4, and the step to the next window on Ctrl+F6. The
// keys themselves are the frame's (CMDIFrameWnd::PreTranslateMessage); the menu shows them.
void CMDIChildWnd::BuildSystemMenu() {
  QMenu* menu = subWindow_->systemMenu();
  if (menu == nullptr)
    return;
  struct Item {
    const char* qtText;
    unsigned text;
  };
  static constexpr Item kItems[] = {
      {"&Restore", IDS_SYSMENU_RESTORE},   {"&Move", IDS_SYSMENU_MOVE},
      {"&Size", IDS_SYSMENU_SIZE},         {"Mi&nimize", IDS_SYSMENU_MINIMIZE},
      {"Ma&ximize", IDS_SYSMENU_MAXIMIZE}, {"&Close", IDS_SYSMENU_CLOSE},
  };
  for (QAction* action : menu->actions()) {
    if (action->text() == QStringLiteral("Stay on &Top")) {
      action->setVisible(false);  // Windows has no such item
      continue;
    }
    for (const Item& item : kItems) {
      if (action->text() != QString::fromUtf8(item.qtText))
        continue;
      if (item.text == IDS_SYSMENU_CLOSE)
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
      action->setText(LoadResourceString(item.text).value_or(action->text()));
      break;
    }
  }
  menu->addSeparator();
  QAction* next = menu->addAction(LoadResourceString(IDS_SYSMENU_NEXT).value_or(QString()));
  next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
  QObject::connect(next, &QAction::triggered, subWindow_, [this] {
    if (mdiFrame_ != nullptr)
      mdiFrame_->MDINext(false);
  });
}

void CMDIChildWnd::NumberAmongSiblings() {
  // Several windows on one document are told apart by a number after the title.
  std::vector<CMDIChildWnd*> same;
  for (CMDIChildWnd* other : mdiFrame_->children()) {
    if (other != this && other->GetActiveDocument() == GetActiveDocument())
      same.push_back(other);
  }
  if (same.empty())
    return;
  int highest = 0;
  for (CMDIChildWnd* other : same) {
    if (other->windowNumber() == 0)
      other->SetWindowNumber(1);
    highest = std::max(highest, other->windowNumber());
    other->OnUpdateFrameTitle(true);
  }
  windowNumber_ = highest + 1;
}

bool CMDIChildWnd::OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe) {
  if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(id, code, ui, probe)) {
    return true;
  }
  return OnCommandMap(id, code, ui, probe);
}

void CMDIChildWnd::OnMDIActivate(bool activate, CWnd*, CWnd*) {
  if (mdiFrame_ == nullptr)
    return;
  if (activate) {
    mdiFrame_->SetMenu(sharedMenu_);
  }
  mdiFrame_->OnUpdateFrameTitle(true);
}

void CMDIChildWnd::OnUpdateFrameTitle(bool) {
  if (subWindow_ == nullptr)
    return;
  CDocument* document = GetActiveDocument();
  QString title = document != nullptr ? codepage::FromCp932(document->GetTitle()) : QString();
  if (windowNumber_ > 0)
    title += QStringLiteral(":%1").arg(windowNumber_);
  if (subWindow_->windowTitle() != title)
    subWindow_->setWindowTitle(title);
  if (mdiFrame_ != nullptr && mdiFrame_->MDIGetActive() == this)
    mdiFrame_->OnUpdateFrameTitle(true);
}

void CMDIChildWnd::OnClose() {
  DestroyWindow();
}

void CMDIChildWnd::DestroyWindow() {
  if (destroying_)
    return;
  destroying_ = true;
  CDocument* document = GetActiveDocument();
  // Deactivation runs while the view and its document are still in place.
  if (mdiFrame_ != nullptr)
    mdiFrame_->RemoveChild(this);
  SetActiveView(nullptr);
  QMdiSubWindow* window = subWindow_;
  subWindow_ = nullptr;
  view_.reset();  // the document goes with its last view
  delete window;
  if (mdiFrame_ == nullptr)
    return;
  RenumberSiblings(document);
  if (mdiFrame_->children().empty()) {
    // The frame's own menu comes back, unless the frame is closing and never shows it again.
    if (!mdiFrame_->IsClosing())
      mdiFrame_->SetMenu(mdiFrame_->defaultMenu());
  } else if (mdiFrame_->MDIGetActive() == nullptr) {
    // The most recently active of the remaining windows takes over.
    const auto order = mdiFrame_->mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (CMDIChildWnd* other : mdiFrame_->children()) {
      if (!order.isEmpty() && other->subWindow() == order.last())
        mdiFrame_->MDIActivate(other);
    }
    if (mdiFrame_->MDIGetActive() == nullptr)
      mdiFrame_->MDIActivate(mdiFrame_->children().back());
  }
  mdiFrame_->OnUpdateFrameTitle(true);
}

void CMDIChildWnd::RenumberSiblings(CDocument* document) {
  std::vector<CMDIChildWnd*> same;
  for (CMDIChildWnd* other : mdiFrame_->children()) {
    if (document != nullptr && other->GetActiveDocument() == document)
      same.push_back(other);
  }
  for (size_t i = 0; i < same.size(); ++i) {
    same[i]->SetWindowNumber(same.size() > 1 ? static_cast<int>(i) + 1 : 0);
    same[i]->OnUpdateFrameTitle(true);
  }
}
