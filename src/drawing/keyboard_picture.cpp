#include "drawing/keyboard_picture.h"

#include <QPainter>
#include <QPixmap>
#include <cstddef>

#include "framework/resources.h"
#include "resources/resource_ids.h"

namespace {

std::array<QPoint, kKeyboardKeys> DotOffsetsFromTemplate() {
  std::array<QPoint, kKeyboardKeys> offsets{};
  const DialogTemplate* bar = FindDialogTemplate(ids::kKeyboardBarTemplate);
  if (bar == nullptr)
    return offsets;
  const DialogUnits units(bar->fontName, bar->pointSize);
  QPoint keyboard;
  for (const ControlTemplate& control : bar->controls) {
    if (control.id == ids::kKeyboardPicture)
      keyboard = units.ToPixels(control.rect).topLeft();
  }
  for (const ControlTemplate& control : bar->controls) {
    const int k = control.id - ids::kFirstDot;
    if (k >= 0 && k < kKeyboardKeys)
      offsets[static_cast<std::size_t>(k)] = units.ToPixels(control.rect).topLeft() - keyboard;
  }
  return offsets;
}

}  // namespace

const std::array<QPoint, kKeyboardKeys>& KeyboardDotOffsets() {
  // The template and its font do not change while the program runs.
  static const std::array<QPoint, kKeyboardKeys> offsets = DotOffsetsFromTemplate();
  return offsets;
}

QImage RenderKeyboardPicture(const KeyboardDots& dots) {
  const QPixmap keyboard = LoadBitmapResource(ids::kKeyboardBitmap);
  if (keyboard.isNull())
    return {};
  QImage picture = keyboard.toImage().convertToFormat(QImage::Format_RGB32);
  const QPixmap dot = LoadBitmapResource(ids::kDotBitmap);
  QPainter painter(&picture);
  for (std::size_t k = 0; k < dots.size(); ++k) {
    if (dots[k])
      painter.drawPixmap(KeyboardDotOffsets()[k], dot);
  }
  return picture;
}
