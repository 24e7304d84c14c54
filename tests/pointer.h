#pragma once
// The pointer as the user moves it: events go to a top-level window at a point, and Qt finds the
// widget there itself (hit-testing, enter and leave), rather than to a widget picked by the test.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

#include "qt_print.h"

namespace pointer {

// `local` (the centre when left out) of `widget`, in the coordinates of its top-level window.
inline QPoint InWindow(const QWidget& widget, std::optional<QPoint> local = std::nullopt) {
  return widget.mapTo(widget.window(), local.value_or(widget.rect().center()));
}

inline void MoveTo(const QWidget& widget, std::optional<QPoint> local = std::nullopt) {
  QTest::mouseMove(widget.window()->windowHandle(), InWindow(widget, local));
}

inline void ClickAt(const QWidget& widget, std::optional<QPoint> local = std::nullopt,
                    Qt::MouseButton button = Qt::LeftButton) {
  MoveTo(widget, local);
  QTest::mouseClick(widget.window()->windowHandle(), button, Qt::NoModifier,
                    InWindow(widget, local));
}

// Points at `item` of an open menu, as the user does before choosing it or to open its submenu.
inline void PointAt(QMenu& menu, QAction& item) {
  QTest::mouseMove(menu.windowHandle(), menu.actionGeometry(&item).center());
}

// Chooses `item` of an open menu with a click on it.
inline void Choose(QMenu& menu, QAction& item) {
  PointAt(menu, item);
  QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    menu.actionGeometry(&item).center());
}

// Opens `menu` of the menu bar with a click on its title; false when it does not open.
inline bool OpenFromMenuBar(QMenuBar& bar, QMenu& menu) {
  ClickAt(bar, bar.actionGeometry(menu.menuAction()).center());
  return QTest::qWaitFor([&menu] { return menu.isVisible(); });
}

// Right-clicks `local` of `widget` and hands the menu that opens, once it is on the screen, to
// `act`; the menu closes after. False when no menu opened.
inline bool WithContextMenu(const QWidget& widget, QPoint local,
                            const std::function<void(QMenu&)>& act) {
  bool seen = false;
  // The menu runs its own event loop until it closes: it is handed over from inside that loop.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
      return;
    poll.stop();
    seen = true;
    act(*menu);
    if (menu->isVisible())
      menu->close();
  });
  poll.start(5);
  ClickAt(widget, local, Qt::RightButton);
  poll.stop();
  return seen;
}

}  // namespace pointer
