#include "chart/strip_pixels.h"

QImage BuiltInStripBitmap(unsigned id) {
  for (const StripPixels& bitmap : BuiltInStripPixels()) {
    if (bitmap.id == id) {
      return QImage(reinterpret_cast<const uchar*>(bitmap.pixels), bitmap.width, bitmap.height,
                    static_cast<qsizetype>(bitmap.width) * 4, QImage::Format_RGB32);
    }
  }
  return {};
}
