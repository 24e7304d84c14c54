#include "pixel_font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace artgen {

PixelFont::PixelFont(int capHeight, int spacing, std::vector<Glyph> glyphs)
    : capHeight_(capHeight), spacing_(spacing), glyphs_(std::move(glyphs)) {
  for (const Glyph& g : glyphs_) {
    for (const std::string_view row : g.rows) {
      if (static_cast<int>(row.size()) != g.width()) {
        std::fprintf(stderr, "tavlo-artgen: ragged rows in glyph '%c'\n", g.ch);
        std::abort();
      }
    }
  }
}

const Glyph& PixelFont::glyph(char ch) const {
  const auto found =
      std::find_if(glyphs_.begin(), glyphs_.end(), [ch](const Glyph& g) { return g.ch == ch; });
  if (found == glyphs_.end()) {
    // A missing glyph is a mistake in the generator's tables, never in its input.
    std::fprintf(stderr, "tavlo-artgen: no glyph for '%c'\n", ch);
    std::abort();
  }
  return *found;
}

int PixelFont::textWidth(std::string_view text) const {
  int width = 0;
  for (const char ch : text) {
    width += glyph(ch).width();
  }
  return text.empty() ? 0 : width + spacing_ * static_cast<int>(text.size() - 1);
}

int PixelFont::draw(QImage& image, std::string_view text, int left, int capTop, QRgb colour) const {
  int x = left;
  for (const char ch : text) {
    const Glyph& g = glyph(ch);
    for (int row = 0; row < static_cast<int>(g.rows.size()); ++row) {
      for (int column = 0; column < g.width(); ++column) {
        if (g.rows[row][column] == '#') {
          image.setPixel(x + column, capTop + g.top + row, colour);
        }
      }
    }
    x += g.width() + spacing_;
  }
  return x - spacing_;
}

void drawCentred(QImage& image, std::initializer_list<TextRun> runs, const QRect& box, int gap) {
  int width = -gap;
  int height = 0;
  for (const TextRun& run : runs) {
    width += run.font.textWidth(run.text) + gap;
    height = std::max(height, run.font.capHeight());
  }
  int x = box.left() + (box.width() - width) / 2;
  const int baseline = box.top() + (box.height() - height) / 2 + height;
  for (const TextRun& run : runs) {
    x = run.font.draw(image, run.text, x, baseline - run.font.capHeight(), run.colour) + gap;
  }
}

const FontSet& fontsAt(int scale) {
  static const FontSet single{boldFont(), boldFlatFont(), numeralFont(), numeralFlatFont(),
                              capitalsFont()};
  static const FontSet doubled{boldFont2x(), boldFlatFont2x(), numeralFont2x(), numeralFlatFont2x(),
                               capitalsFont2x()};
  return scale == 2 ? doubled : single;
}

}  // namespace artgen
