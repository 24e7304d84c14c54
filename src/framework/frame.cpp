#include "framework/frame.h"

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

#include "framework/app.h"
#include "framework/codepage.h"
#include "framework/document.h"
#include "framework/event_hook.h"
#include "framework/view.h"

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::ToolBarArea AreaFor(unsigned alignment) {
  if (alignment & CBRS_ALIGN_TOP)
    return Qt::TopToolBarArea;
  if (alignment & CBRS_ALIGN_BOTTOM)
    return Qt::BottomToolBarArea;
  if (alignment & CBRS_ALIGN_LEFT)
    return Qt::LeftToolBarArea;
  return Qt::RightToolBarArea;
}

Qt::ToolBarAreas AreasFor(unsigned alignments) {
  Qt::ToolBarAreas areas;
  if (alignments & CBRS_ALIGN_TOP)
    areas |= Qt::TopToolBarArea;
  if (alignments & CBRS_ALIGN_BOTTOM)
    areas |= Qt::BottomToolBarArea;
  if (alignments & CBRS_ALIGN_LEFT)
    areas |= Qt::LeftToolBarArea;
  if (alignments & CBRS_ALIGN_RIGHT)
    areas |= Qt::RightToolBarArea;
  return areas;
}

// The update of a bar control: push buttons take the enabled state; other controls are never
// disabled this way.
class ControlCmdUI : public CCmdUI {
 public:
  explicit ControlCmdUI(CWnd& control)
      : CCmdUI(static_cast<unsigned>(control.GetDlgCtrlID())), control_(control) {}
  void Enable(bool on) override {
    CCmdUI::Enable(on);
    if (dynamic_cast<CButton*>(&control_) != nullptr)
      control_.EnableWindow(on);
  }

 private:
  CWnd& control_;
};

// The update of a menu item.
class ActionCmdUI : public CCmdUI {
 public:
  ActionCmdUI(QAction& action, unsigned id) : CCmdUI(id), action_(action) {}
  void Enable(bool on) override {
    CCmdUI::Enable(on);
    action_.setEnabled(on);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    // Only a checked item shows a mark; an unchecked one looks like any other item rather than
    // like an empty check box.
    action_.setCheckable(check != 0);
    action_.setChecked(check != 0);
  }

 private:
  QAction& action_;
};

unsigned ModifiersOf(const QKeyEvent& key) {
  unsigned modifiers = Accelerator::kNone;
  if (key.modifiers() & Qt::AltModifier)
    modifiers |= Accelerator::kAlt;
  if (key.modifiers() & Qt::ControlModifier)
    modifiers |= Accelerator::kCtrl;
  if (key.modifiers() & Qt::ShiftModifier)
    modifiers |= Accelerator::kShift;
  return modifiers;
}

bool Matches(const Accelerator& entry, const QKeyEvent& key) {
  const unsigned modifiers = ModifiersOf(key);
  if (entry.character != 0) {
    // A character entry: the typed character with Alt, whatever Shift it took to type it.
    const bool typed = key.text() == QString(QChar(entry.character)) ||
                       key.key() == static_cast<int>(entry.character);
    return typed && (modifiers & ~Accelerator::kShift) == entry.modifiers;
  }
  return key.key() == entry.key && modifiers == entry.modifiers;
}

}  // namespace

// Qt offers a key to the shortcuts of its widgets (the close shortcut of a child window, the menu
// bar's mnemonics) before anyone sees it as a key press. The frame's accelerators come before all
// of those: a key that one of them takes is claimed for the key press, where the application's
// first look translates it.
class CFrameWnd::AcceleratorsFirst : public QObject {
 public:
  AcceleratorsFirst(CFrameWnd& frame, QObject* parent) : QObject(parent), frame_(frame) {}

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || !frame_.IsOwnInput(receiver) ||
        !frame_.IsFrameKey(*static_cast<QKeyEvent*>(event))) {
      return false;
    }
    event->accept();
    return true;
  }

 private:
  CFrameWnd& frame_;
};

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
// Control bars

QWidget* CControlBar::PointedControl(const QWidget*) const {
  return nullptr;
}

void CControlBar::EnableDocking(unsigned alignments) {
  docking_ = alignments & CBRS_ALIGN_ANY;
  if (toolBar_ != nullptr)
    toolBar_->setAllowedAreas(AreasFor(docking_));
}

void CControlBar::OnUpdateCmdUI(CCmdTarget&, bool) {}

bool CDialogBar::Create(CFrameWnd* parent, unsigned templateId, unsigned style, unsigned barId) {
  const DialogTemplate* dialog = FindDialogTemplate(templateId);
  if (parent == nullptr || parent->mainWindow() == nullptr || dialog == nullptr)
    return false;
  barId_ = barId;
  style_ = style;
  toolBar_ = new QToolBar(parent->mainWindow());
  toolBar_->setObjectName(QStringLiteral("bar%1").arg(barId));
  toolBar_->setMovable(true);
  toolBar_->setFloatable(true);
  toolBar_->setAllowedAreas(Qt::NoToolBarArea);
  page_ = new QWidget(toolBar_);
  controls_.Build(*dialog, page_, parent);
  page_->setFixedSize(controls_.units()->ToPixels(dialog->size));
  toolBar_->addWidget(page_);
  AttachWidget(toolBar_, false);
  SetOwner(parent);
  if (style & (CBRS_FLYBY | CBRS_TOOLTIPS)) {
    for (CWnd* control : controls_.ordered()) {
      const auto id = static_cast<unsigned>(control->GetDlgCtrlID());
      if (style & CBRS_TOOLTIPS)
        control->GetSafeWidget()->setToolTip(TooltipOf(id));
      if (style & CBRS_FLYBY)
        control->GetSafeWidget()->setStatusTip(PromptOf(id));
    }
  }
  parent->AddControlBar(this);
  return true;
}

QWidget* CDialogBar::PointedControl(const QWidget* pointed) const {
  for (CWnd* control : controls_.ordered()) {
    QWidget* widget = control->GetSafeWidget();
    if (widget == nullptr || !widget->isVisible() || widget->statusTip().isEmpty())
      continue;
    auto* list = qobject_cast<QComboBox*>(widget);
    const bool under = pointed != nullptr && (pointed == widget || widget->isAncestorOf(pointed));
    if (under || (list != nullptr && list->view()->isVisible()))
      return widget;
  }
  return nullptr;
}

void CDialogBar::OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) {
  for (CWnd* control : controls_.ordered()) {
    ControlCmdUI ui(*control);
    // Only push buttons are disabled for want of a handler.
    DoUpdate(ui, target, disableIfNoHandler && dynamic_cast<CButton*>(control) != nullptr);
  }
}

bool CStatusBar::Create(CFrameWnd* parent, unsigned style, unsigned id) {
  if (parent == nullptr || parent->mainWindow() == nullptr)
    return false;
  barId_ = id;
  style_ = style;
  bar_ = new QStatusBar(parent->mainWindow());
  parent->mainWindow()->setStatusBar(bar_);
  AttachWidget(bar_, false);
  parent->AddControlBar(this);
  return true;
}

bool CStatusBar::SetIndicators(const unsigned* ids, int count) {
  if (bar_ == nullptr)
    return false;
  for (int i = 0; i < count; ++i) {
    if (ids[i] == ID_SEPARATOR) {
      message_ = new QLabel(bar_);
      bar_->addWidget(message_, 1);
      continue;
    }
    auto* pane = new QLabel(bar_);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // Each pane is as wide as its text, whether or not it shows it.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(PromptOf(ids[i])) + 8);
    bar_->addPermanentWidget(pane);
    indicators_.emplace_back(ids[i], pane);
  }
  SetMessageText(LoadResourceString(AFX_IDS_IDLEMESSAGE).value_or(QString()));
  return true;
}

void CStatusBar::SetMessageText(const QString& text) {
  if (message_ != nullptr)
    message_->setText(text);
}

QString CStatusBar::messageText() const {
  if (bar_ != nullptr && !bar_->currentMessage().isEmpty())
    return bar_->currentMessage();
  return message_ != nullptr ? message_->text() : QString();
}

QString CStatusBar::IndicatorText(unsigned id) const {
  for (const auto& [paneId, pane] : indicators_) {
    if (paneId == id)
      return pane->text();
  }
  return {};
}

// The lock indicators take their state from the update handlers of their ids, which the
// program answers from the windowing system; a state nobody answers shows nothing.
void CStatusBar::OnUpdateCmdUI(CCmdTarget& target, bool) {
  for (const auto& [id, pane] : indicators_) {
    CCmdUI ui(id);
    ui.enabled = false;
    target.OnCmdMsg(id, kUpdateCommandUi, &ui);
    const QString text = ui.enabled ? PromptOf(id) : QString();
    if (pane->text() != text)
      pane->setText(text);
  }
}

// ---------------------------------------------------------------------------------------------
// CFrameWnd

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(unsigned resourceId, unsigned style) {
  style_ = style;
  baseTitle_ = LoadResourceString(resourceId).value_or(QString());
  accelerators_ = FindAccelerators(resourceId);
  defaultMenu_ = FindMenu(resourceId);
  mainWindow_ = new QMainWindow;
  mainWindow_->setWindowIcon(QIcon(QStringLiteral(":/icons/%1").arg(resourceId)));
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
  qApp->installEventFilter(new AcceleratorsFirst(*this, mainWindow_));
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

void CFrameWnd::EnableDocking(unsigned alignments) {
  frameDocking_ |= alignments & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* bar) {
  if (mainWindow_ == nullptr || bar == nullptr || bar->toolBar() == nullptr)
    return;
  const Qt::ToolBarArea area = AreaFor(bar->barStyle() & CBRS_ALIGN_ANY);
  // Each bar docks as a row of its own, after the bars already at that edge.
  if (dockedAreas_ & area)
    mainWindow_->addToolBarBreak(area);
  dockedAreas_ |= area;
  mainWindow_->addToolBar(area, bar->toolBar());
  bar->toolBar()->setAllowedAreas(AreasFor(bar->dockingAlignments() & frameDocking_));
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool show, bool) {
  if (bar != nullptr)
    bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFrameWnd::RecalcLayout(bool) {
  if (mainWindow_ == nullptr)
    return;
  if (QLayout* layout = mainWindow_->layout())
    layout->activate();
}

CControlBar* CFrameWnd::GetControlBar(unsigned barId) const {
  for (CControlBar* bar : bars_) {
    if (bar->barId() == barId)
      return bar;
  }
  return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
  bars_.push_back(bar);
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
    text = LoadResourceString(AFX_IDS_IDLEMESSAGE).value_or(QString());
  status->SetMessageText(text);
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

bool CFrameWnd::PreTranslateMessage(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !IsOwnInput(receiver))
    return false;
  const Accelerator* entry = AcceleratorFor(*static_cast<QKeyEvent*>(event));
  if (entry == nullptr)
    return false;
  RunUserCommand(entry->command);
  return true;
}

bool CFrameWnd::IsFrameKey(const QKeyEvent& key) const {
  return AcceleratorFor(key) != nullptr;
}

const Accelerator* CFrameWnd::AcceleratorFor(const QKeyEvent& key) const {
  if (accelerators_ == nullptr)
    return nullptr;
  for (const Accelerator& entry : accelerators_->entries) {
    if (Matches(entry, key))
      return &entry;
  }
  return nullptr;
}

bool CFrameWnd::IsOwnInput(QObject* receiver) const {
  // A modal dialog or an open menu handles its keys itself; the frame's accelerators apply to
  // its own windows and to those it owns that are not dialogs (its floating bars).
  if (mainWindow_ == nullptr || QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr || !receiver->isWidgetType()) {
    return false;
  }
  for (QWidget* window = static_cast<QWidget*>(receiver)->window(); window != nullptr;
       window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
    if (window == mainWindow_)
      return true;
    if (window->windowType() == Qt::Dialog)
      return false;
  }
  return false;
}

QMenu* CFrameWnd::BuildPopup(const MenuItem& item, QWidget* parent) {
  auto* menu = new QMenu(Utf8(item.text), parent);
  for (const MenuItem& child : item.popup) {
    if (child.IsSeparator()) {
      menu->addSeparator();
    } else if (!child.popup.empty()) {
      menu->addMenu(BuildPopup(child, menu));
    } else {
      QAction* action = menu->addAction(Utf8(child.text));
      action->setData(child.id);
      action->setStatusTip(PromptOf(child.id));
      const unsigned id = child.id;
      QObject::connect(action, &QAction::triggered, action, [this, id] { RunUserCommand(id); });
    }
  }
  // Items take their state from the update handlers each time the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateMenu(*menu); });
  new EventHook(menu, [this, menu](QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
      pointedItem_ = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if ((event->type() == QEvent::Leave || event->type() == QEvent::Hide) &&
               pointedItem_ != nullptr && menu->actions().contains(pointedItem_)) {
      pointedItem_ = nullptr;
    }
    return false;
  });
  return menu;
}

void CFrameWnd::UpdateMenu(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    // Popups are never enabled or disabled through their items.
    if (action->isSeparator() || action->menu() != nullptr)
      continue;
    ActionCmdUI ui(*action, action->data().toUInt());
    DoUpdate(ui, *this, true);
  }
}

namespace {
QAction* FindItemIn(const QMenu& menu, unsigned id) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      if (QAction* inner = FindItemIn(*action->menu(), id))
        return inner;
    } else if (!action->isSeparator() && action->data().toUInt() == id) {
      return action;
    }
  }
  return nullptr;
}
}  // namespace

QAction* CFrameWnd::FindMenuItem(unsigned id) const {
  for (QMenu* menu : menuPopups_) {
    if (QAction* action = FindItemIn(*menu, id))
      return action;
  }
  return nullptr;
}

void CFrameWnd::SetMenu(const MenuTemplate* menu) {
  if (mainWindow_ == nullptr || menu == menu_)
    return;
  menu_ = menu;
  QMenuBar* bar = mainWindow_->menuBar();
  bar->clear();
  for (QMenu* popup : menuPopups_)
    popup->deleteLater();
  menuPopups_.clear();
  if (menu == nullptr)
    return;
  for (const MenuItem& item : menu->bar) {
    QMenu* popup = BuildPopup(item, bar);
    bar->addMenu(popup);
    menuPopups_.push_back(popup);
  }
}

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
    self->subWindow_->setWindowIcon(QIcon(icon));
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
// texts, close on Ctrl+F4, and the step to the next window on Ctrl+F6. The keys themselves are
// the frame's (CMDIFrameWnd::PreTranslateMessage); the menu shows them.
void CMDIChildWnd::BuildSystemMenu() {
  QMenu* menu = subWindow_->systemMenu();
  if (menu == nullptr)
    return;
  struct Item {
    const char* qtText;
    const char* text;
  };
  static constexpr Item kItems[] = {
      {"&Restore", "元のサイズに戻す(&R)"}, {"&Move", "移動(&M)"},
      {"&Size", "サイズ変更(&S)"},          {"Mi&nimize", "最小化(&N)"},
      {"Ma&ximize", "最大化(&X)"},          {"&Close", "閉じる(&C)"},
  };
  for (QAction* action : menu->actions()) {
    if (action->text() == QStringLiteral("Stay on &Top")) {
      action->setVisible(false);  // Windows has no such item
      continue;
    }
    for (const Item& item : kItems) {
      if (action->text() == QString::fromUtf8(item.qtText))
        action->setText(QString::fromUtf8(item.text));
    }
    if (action->text() == QStringLiteral("閉じる(&C)"))
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  }
  menu->addSeparator();
  QAction* next = menu->addAction(QStringLiteral("次のウィンドウ(&T)"));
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
