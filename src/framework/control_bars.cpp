#include "framework/control_bars.h"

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
#include "framework/frame_wnd.h"
#include "framework/view.h"

namespace {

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

// A drop-down list whose items are showing. A list makes its view when it is first dropped:
// asking for the view of one never dropped would make it.
bool IsDroppedList(const QWidget& widget) {
  const auto* list = qobject_cast<const QComboBox*>(&widget);
  const auto* view = list != nullptr ? list->findChild<const QAbstractItemView*>() : nullptr;
  return view != nullptr && view->isVisible();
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

}  // namespace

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
  page_->setFixedSize(controls_.units()->ToPixels(dialog->ShownSize()));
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
    const bool under = pointed != nullptr && (pointed == widget || widget->isAncestorOf(pointed));
    if (under || IsDroppedList(*widget))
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
// Docking bars in a frame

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
