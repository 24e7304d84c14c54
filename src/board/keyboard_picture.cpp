#include "board/keyboard_picture.h"

#include <QPainter>
#include <cstddef>

#include "base/resources.h"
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
      keyboard = units.ToPixels(control.ShownRect()).topLeft();
  }
  for (const ControlTemplate& control : bar->controls) {
    const int k = control.id - ids::kFirstDot;
    if (k >= 0 && k < kKeyboardKeys)
      offsets[static_cast<std::size_t>(k)] =
          units.ToPixels(control.ShownRect()).topLeft() - keyboard;
  }
  return offsets;
}

}  // namespace

const std::array<QPoint, kKeyboardKeys>& KeyboardDotOffsets() {
  // The template and its font do not change while the program runs.
  static const std::array<QPoint, kKeyboardKeys> offsets = DotOffsetsFromTemplate();
  return offsets;
}

namespace {

// The bitmaps as loaded once: every drawing of them draws the same images, which a PDF file
// then holds once.
struct KeyboardBitmaps {
  QImage keyboard;
  QImage dot;
};

const KeyboardBitmaps& Bitmaps() {
  static const KeyboardBitmaps bitmaps{
      LoadBitmapResource(ids::kKeyboardBitmap).toImage().convertToFormat(QImage::Format_RGB32),
      LoadBitmapResource(ids::kDotBitmap).toImage().convertToFormat(QImage::Format_RGB32)};
  return bitmaps;
}

}  // namespace

QSize KeyboardPictureSize() {
  return Bitmaps().keyboard.size();
}

void DrawKeyboardPicture(QPainter& painter, QPoint topLeft, const KeyboardDots& dots) {
  const KeyboardBitmaps& bitmaps = Bitmaps();
  if (bitmaps.keyboard.isNull())
    return;
  painter.drawImage(topLeft, bitmaps.keyboard);
  for (std::size_t k = 0; k < dots.size(); ++k) {
    if (dots[k])
      painter.drawImage(topLeft + KeyboardDotOffsets()[k], bitmaps.dot);
  }
}

QImage RenderKeyboardPicture(const KeyboardDots& dots) {
  if (Bitmaps().keyboard.isNull())
    return {};
  QImage picture(KeyboardPictureSize(), QImage::Format_RGB32);
  QPainter painter(&picture);
  DrawKeyboardPicture(painter, QPoint(0, 0), dots);
  return picture;
}
