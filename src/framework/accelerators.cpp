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

namespace {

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

void CFrameWnd::InstallAccelerators() {
  qApp->installEventFilter(new AcceleratorsFirst(*this, mainWindow_));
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
