#include "board/image_list.h"

#include <exception>
#include <utility>

void CImageList::Touch() {
  static std::uint64_t changes = 0;
  generation_ = ++changes;
}

bool CImageList::Create(int cx, int cy, unsigned, int, int) {
  if (cx <= 0 || cy <= 0)
    return false;
  cell_ = QSize(cx, cy);
  count_ = 0;
  strip_ = QImage();
  reread_ = nullptr;
  opaque_ = true;
  created_ = true;
  Touch();
  return true;
}

namespace {

// The whole cells of `bitmap`, `cells` of them, cut to the cell height; pixels of exactly `mask`
// become transparent. `opaque` turns false when a pixel is not opaque.
QImage MaskedCells(const QImage& bitmap, QSize cell, int cells, QColor mask, bool& opaque) {
  QImage added =
      bitmap.copy(0, 0, cells * cell.width(), cell.height()).convertToFormat(QImage::Format_ARGB32);
  const QRgb transparent = mask.rgb() & 0xFFFFFF;
  // The size is asked once: a call for every pixel is a third of the loop.
  const int width = added.width();
  const int height = added.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(added.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if ((row[x] & 0xFFFFFF) == transparent) {
        row[x] = 0;
        opaque = false;
      } else if (qAlpha(row[x]) != 255) {
        opaque = false;
      }
    }
  }
  return added;
}

// The whole cells of an opaque bitmap as a list's first cells, in one pass: the pixels that
// MaskedCells and Appended end with (premultiplied, transparent where the mask colour was, without
// alpha when no pixel was), without their copies, conversions and painter. `opaque` turns false
// when a pixel is masked.
QImage FirstOpaqueCells(const QImage& bitmap, QSize cell, int cells, QColor mask, bool& opaque) {
  QImage strip(QSize(cells * cell.width(), cell.height()), QImage::Format_ARGB32_Premultiplied);
  if (strip.isNull())
    return strip;  // as the general way, cells of a picture that cannot be made draw nothing
  const QRgb transparent = mask.rgb() & 0xFFFFFF;
  const int width = strip.width();
  bool none = true;  // no pixel masked
  for (int y = 0; y < strip.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const bool masked = (from[x] & 0xFFFFFF) == transparent;
      to[x] = masked ? 0 : from[x] | 0xFF000000;
      none = none && !masked;
    }
  }
  opaque = opaque && none;
  if (opaque)
    strip.reinterpretAsFormat(QImage::Format_RGB32);
  return strip;
}

// `strip` with the cells `added` after its `count` cells.
QImage Appended(const QImage& strip, const QImage& added, int count, QSize cell, bool opaque) {
  QImage combined(QSize(count * cell.width() + added.width(), cell.height()),
                  QImage::Format_ARGB32_Premultiplied);
  combined.fill(Qt::transparent);
  QPainter painter(&combined);
  if (!strip.isNull())
    painter.drawImage(0, 0, strip);
  painter.drawImage(count * cell.width(), 0, added);
  painter.end();
  // A strip without a transparent pixel is kept without alpha, so that its cells are plain
  // copies when drawn rather than blends.
  return opaque ? combined.convertToFormat(QImage::Format_RGB32) : combined;
}

}  // namespace

int CImageList::AddMasked(const QImage& bitmap, QColor mask) {
  if (!created_ || bitmap.isNull())
    return -1;
  const int cells = bitmap.width() / cell_.width();
  if (cells == 0)
    return -1;
  ReadDeferredPixels();  // the cells already there, before others join them
  if (count_ == 0 && bitmap.format() == QImage::Format_RGB32 && bitmap.height() >= cell_.height()) {
    strip_ = FirstOpaqueCells(bitmap, cell_, cells, mask, opaque_);
  } else {
    // The cells land in one row after the cells already there.
    const QImage added = MaskedCells(bitmap, cell_, cells, mask, opaque_);
    strip_ = Appended(strip_, added, count_, cell_, opaque_);
  }
  const int first = count_;
  count_ += cells;
  Touch();
  return first;
}

void CImageList::ReadPixelsWhenDrawn(std::function<QImage()> reread, QColor mask) {
  if (count_ == 0 || !reread)
    return;
  strip_ = QImage();
  reread_ = std::move(reread);
  rereadMask_ = mask;
}

void CImageList::ReadDeferredPixels() const {
  if (!reread_)
    return;
  const std::function<QImage()> reread = std::move(reread_);
  reread_ = nullptr;
  try {
    const QImage bitmap = reread();
    // Only the bitmap the cells were cut from: any other leaves them drawing nothing.
    if (bitmap.isNull() || bitmap.width() / cell_.width() != count_ ||
        bitmap.height() < cell_.height())
      return;
    bool opaque = true;
    const QImage cells = MaskedCells(bitmap, cell_, count_, rereadMask_, opaque);
    strip_ = Appended(QImage(), cells, 0, cell_, opaque);
  } catch (const std::exception&) {
    strip_ = QImage();  // memory or the resource failed: the cells draw nothing
  }
}

void CImageList::Draw(QPainter& painter, int index, QPoint topLeft) const {
  if (index < 0 || index >= count_)
    return;
  ReadDeferredPixels();
  painter.drawImage(topLeft, strip_,
                    QRect(index * cell_.width(), 0, cell_.width(), cell_.height()));
}
