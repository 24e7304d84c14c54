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
#include <memory>

#include "base/codepage.h"
#include "framework/app.h"
#include "framework/document.h"
#include "framework/event_hook.h"
#include "framework/view.h"

namespace {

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
  void SetText(std::string_view utf8) override {
    CCmdUI::SetText(utf8);
    action_.setText(codepage::FromUtf8(utf8));
    action_.setVisible(!utf8.empty());
  }

 private:
  QAction& action_;
};

}  // namespace

void CFrameWnd::TrackPopupMenu(const MenuItem& popup, QPoint screenPos) {
  const std::unique_ptr<QMenu> menu(BuildPopup(popup, mainWindow_));
  menu->exec(screenPos);
}

QMenu* CFrameWnd::BuildPopup(const MenuItem& item, QWidget* parent) {
  auto* menu = new QMenu(codepage::FromUtf8(item.ShownText()), parent);
  for (const MenuItem& child : item.popup) {
    if (child.IsSeparator()) {
      menu->addSeparator();
    } else if (!child.popup.empty()) {
      menu->addMenu(BuildPopup(child, menu));
    } else {
      QAction* action = menu->addAction(codepage::FromUtf8(child.ShownText()));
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
