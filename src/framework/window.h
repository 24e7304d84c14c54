#pragma once
// CWnd: a command target with a window. The window is a Qt widget; Qt's parent ownership holds
// the widgets, while the CWnd objects are owned by whoever made them. A CWnd outlives its widget
// safely: IsWindow answers false once the widget is gone.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "framework/command.h"
#include "framework/ids.h"

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;

  QWidget* GetSafeWidget() const { return widget_.data(); }
  bool IsWindow() const { return !widget_.isNull(); }

  void ShowWindow(int command);
  // Whether the window itself is shown (its own visible style), whatever its parents are.
  bool HasVisibleStyle() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetWindowText(const QString& text);
  QString GetWindowText() const;
  // Paints pending updates at once.
  void UpdateWindow();
  void Invalidate();
  void SetFocus();

  int GetDlgCtrlID() const { return controlId_; }
  void SetDlgCtrlID(int id) { controlId_ = id; }
  // A control of this dialog or bar by its id, or null.
  virtual CWnd* GetDlgItem(int id) const;

  // The window that receives this control's notifications.
  CWnd* GetOwner() const { return owner_; }
  void SetOwner(CWnd* owner) { owner_ = owner; }

  // Destroys the widget; the CWnd object stays, answering IsWindow false.
  virtual void DestroyWindow();

 protected:
  // Takes the widget as this object's window. The CWnd does not own it unless `owned`: widgets
  // with a Qt parent belong to that parent.
  void AttachWidget(QWidget* widget, bool owned);
  // Delivers a control notification to the owner's command routing.
  void NotifyOwner(int code);

 private:
  QPointer<QWidget> widget_;
  bool ownsWidget_ = false;
  int controlId_ = 0;
  CWnd* owner_ = nullptr;
};
