#include "framework/frame_wnd.h"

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

// Where the pointer is, from the mouse events the window system gives the program's windows:
// the widget under it, found by the same hit-testing that delivers a click there, or nothing
// once it has left them.
class CFrameWnd::PointerTracker : public QObject {
 public:
  explicit PointerTracker(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
  QWidget* Pointed() const {
    return window_ != nullptr && window_->isVisible() ? QApplication::widgetAt(position_) : nullptr;
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(receiver);
    if (window == nullptr)
      return false;
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        position_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        window_ = window;
        break;
      case QEvent::Leave:
        if (window == window_)
          window_ = nullptr;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWindow> window_;
  QPoint position_;
};

// ---------------------------------------------------------------------------------------------
// CFrameWnd

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(unsigned resourceId, unsigned style) {
  style_ = style;
  baseTitle_ = LoadResourceString(resourceId).value_or(QString());
  accelerators_ = FindAccelerators(resourceId);
  defaultMenu_ = FindMenu(resourceId);
  mainWindow_ = new QMainWindow;
  mainWindow_->setWindowIcon(LoadIconResource(QStringLiteral(":/icons/%1").arg(resourceId)));
  // A top-level frame starts at the platform's default size: three quarters of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    mainWindow_->resize(screen->availableGeometry().size() * 3 / 4);
  }
  // The bars are shown and hidden through the frame's own commands, not through a list of
  // untitled bars offered on a right click.
  mainWindow_->setContextMenuPolicy(Qt::NoContextMenu);
  AttachWidget(mainWindow_, true);
  new EventHook(mainWindow_, [this](QEvent* event) {
    // The message pane follows the pointer itself (UpdateMessagePane); Qt's status tips, which
    // leave a prompt behind when the pointer goes without a leave event, are not used.
    if (event->type() == QEvent::StatusTip)
      return true;
    if (event->type() != QEvent::Close)
      return false;
    // Closing goes through OnClose, which decides; the widget is never closed behind it.
    event->ignore();
    QTimer::singleShot(0, mainWindow_, [this] { OnClose(); });
    return true;
  });
  InstallAccelerators();
  pointer_ = new PointerTracker(mainWindow_);
  SetMenu(defaultMenu_);
  OnCreateClient();
  if (OnCreate() == -1) {
    CWnd::DestroyWindow();
    mainWindow_ = nullptr;
    return false;
  }
  OnUpdateFrameTitle(true);
  return true;
}

int CFrameWnd::OnCreate() {
  return 0;
}

void CFrameWnd::OnClose() {
  DestroyWindow();
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return activeView_ != nullptr ? activeView_->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe) {
  if (activeView_ != nullptr && activeView_->OnCmdMsg(id, code, ui, probe))
    return true;
  if (OnCommandMap(id, code, ui, probe))
    return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, ui, probe);
}

void CFrameWnd::RunUserCommand(unsigned id) {
  CCmdUI ui(id);
  DoUpdate(ui, *this, true);
  if (!ui.enabled)
    return;
  OnCmdMsg(id, kCommand, nullptr);
}

void CFrameWnd::RecalcLayout(bool) {
  if (mainWindow_ == nullptr)
    return;
  if (QLayout* layout = mainWindow_->layout())
    layout->activate();
}

void CFrameWnd::SetMessageText(const QString& text) {
  heldMessage_ = text;
  UpdateMessagePane();
}

void CFrameWnd::EndMessageText() {
  heldMessage_.reset();
  UpdateMessagePane();
}

void CFrameWnd::UpdateMessagePane() {
  auto* status = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
  if (status == nullptr || !status->IsWindow())
    return;
  QObject* source = PointedPromptSource();
  if (source != promptSource_.data()) {
    promptSource_ = source;
    // A prompt that begins ends a message set earlier; one already showing does not.
    if (source != nullptr)
      heldMessage_.reset();
  }
  QString text;
  if (heldMessage_)
    text = *heldMessage_;
  else if (auto* item = qobject_cast<QAction*>(source))
    text = item->statusTip();
  else if (auto* control = qobject_cast<QWidget*>(source))
    text = control->statusTip();
  else
    text = IdleMessageText();
  status->SetMessageText(text);
}

QString CFrameWnd::IdleMessageText() const {
  return LoadResourceString(AFX_IDS_IDLEMESSAGE).value_or(QString());
}

QObject* CFrameWnd::PointedPromptSource() const {
  // An open menu of this frame: its highlighted item, or else the item under the pointer, which
  // Qt does not highlight when it is disabled; a disabled item has its prompt all the same.
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    if (!IsOwnMenu(menu))
      return nullptr;
    QAction* item = menu->activeAction();
    if (item == nullptr && pointedItem_ != nullptr && menu->actions().contains(pointedItem_))
      item = pointedItem_;
    return item != nullptr && !item->isSeparator() && item->menu() == nullptr ? item : nullptr;
  }
  const QWidget* pointed = pointer_ != nullptr ? pointer_->Pointed() : nullptr;
  for (CControlBar* bar : bars_) {
    if (!bar->HasVisibleStyle())
      continue;
    if (QWidget* control = bar->PointedControl(pointed))
      return control;
  }
  return nullptr;
}

bool CFrameWnd::IsOwnMenu(const QWidget* menu) const {
  for (const QWidget* widget = menu; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == mainWindow_)
      return true;
  }
  return false;
}

void CFrameWnd::OnUpdateFrameTitle(bool addToTitle) {
  QString title = baseTitle_;
  if (addToTitle && (style_ & FWS_ADDTOTITLE)) {
    if (CDocument* document = GetActiveDocument()) {
      title += QStringLiteral(" - ") + codepage::FromCp932(document->GetTitle());
    }
  }
  if (GetWindowText() != title)
    SetWindowText(title);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  for (CControlBar* bar : bars_) {
    if (bar->HasVisibleStyle())
      bar->OnUpdateCmdUI(*this, true);
  }
  UpdateMessagePane();
  OnUpdateFrameTitle(true);
}
