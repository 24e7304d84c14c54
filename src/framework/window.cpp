#include "framework/window.h"

CWnd::~CWnd() {
  if (ownsWidget_)
    delete widget_.data();
}

void CWnd::AttachWidget(QWidget* widget, bool owned) {
  widget_ = widget;
  ownsWidget_ = owned;
}

void CWnd::DestroyWindow() {
  QWidget* widget = widget_.data();
  widget_.clear();
  delete widget;
}

void CWnd::ShowWindow(int command) {
  if (!widget_)
    return;
  switch (command) {
    case SW_HIDE:
      widget_->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      widget_->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      widget_->showMaximized();
      break;
    case SW_RESTORE:
      widget_->showNormal();
      break;
    default:
      widget_->show();
      break;
  }
}

bool CWnd::HasVisibleStyle() const {
  return widget_ && !widget_->isHidden();
}

void CWnd::EnableWindow(bool enable) {
  if (widget_)
    widget_->setEnabled(enable);
}

bool CWnd::IsWindowEnabled() const {
  return widget_ && widget_->isEnabled();
}

void CWnd::SetWindowText(const QString& text) {
  if (widget_)
    widget_->setWindowTitle(text);
}

QString CWnd::GetWindowText() const {
  return widget_ ? widget_->windowTitle() : QString();
}

void CWnd::UpdateWindow() {
  if (widget_ && widget_->isVisible())
    widget_->repaint();
}

void CWnd::Invalidate() {
  if (widget_)
    widget_->update();
}

void CWnd::SetFocus() {
  if (widget_)
    widget_->setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetDlgItem(int) const {
  return nullptr;
}

void CWnd::NotifyOwner(int code) {
  if (owner_ != nullptr)
    owner_->OnCmdMsg(static_cast<unsigned>(controlId_), code, nullptr);
}
