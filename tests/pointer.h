#pragma once
// The pointer as the user moves it: events go to a top-level window at a point, and Qt finds the
// widget there itself (hit-testing, enter and leave), rather than to a widget picked by the test.
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

}  // namespace pointer
