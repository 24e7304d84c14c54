#include "board/image_list.h"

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
  opaque_ = true;
  created_ = true;
  Touch();
  return true;
}

int CImageList::AddMasked(const QImage& bitmap, QColor mask) {
  if (!created_ || bitmap.isNull())
    return -1;
  const int cells = bitmap.width() / cell_.width();
  if (cells == 0)
    return -1;
  // The cells land in one row after the cells already there, cut to the cell height.
  QImage added = bitmap.copy(0, 0, cells * cell_.width(), cell_.height())
                     .convertToFormat(QImage::Format_ARGB32);
  const QRgb transparent = mask.rgb() & 0xFFFFFF;
  // The size is asked once: a call for every pixel is a third of the loop.
  const int width = added.width();
  const int height = added.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(added.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if ((row[x] & 0xFFFFFF) == transparent) {
        row[x] = 0;
        opaque_ = false;
      } else if (qAlpha(row[x]) != 255) {
        opaque_ = false;
      }
    }
  }
  QImage combined(QSize((count_ + cells) * cell_.width(), cell_.height()),
                  QImage::Format_ARGB32_Premultiplied);
  combined.fill(Qt::transparent);
  QPainter painter(&combined);
  if (!strip_.isNull())
    painter.drawImage(0, 0, strip_);
  painter.drawImage(count_ * cell_.width(), 0, added);
  painter.end();
  // A strip without a transparent pixel is kept without alpha, so that its cells are plain
  // copies when drawn rather than blends.
  strip_ = opaque_ ? combined.convertToFormat(QImage::Format_RGB32) : combined;
  const int first = count_;
  count_ += cells;
  Touch();
  return first;
}

void CImageList::Draw(QPainter& painter, int index, QPoint topLeft) const {
  if (index < 0 || index >= count_)
    return;
  painter.drawImage(topLeft, strip_,
                    QRect(index * cell_.width(), 0, cell_.width(), cell_.height()));
}
