// Hand-made bitmap fonts. At 20 pixels a cell has no room for a scaled outline font: every glyph
// here is drawn pixel by pixel, so labels stay crisp and never blend with the mask colour.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace artgen {

struct Glyph {
  char ch;
  // Rows between the cap line and the glyph's first row: x-height letters start lower.
  int top;
  // One string per row, '#' for an inked pixel; a descender may reach below the baseline.
  std::vector<std::string_view> rows;

  int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
};

class PixelFont {
 public:
  PixelFont(int capHeight, int spacing, std::vector<Glyph> glyphs);

  int capHeight() const { return capHeight_; }
  int spacing() const { return spacing_; }
  int textWidth(std::string_view text) const;
  // Draws text with its cap line at capTop and returns the x just after the last glyph.
  int draw(QImage& image, std::string_view text, int left, int capTop, QRgb colour) const;

 private:
  const Glyph& glyph(char ch) const;

  int capHeight_;
  int spacing_;
  std::vector<Glyph> glyphs_;
};

// Bold capitals, lower-case flats and digits, 9 rows to the baseline: the board's tuning labels
// and fret numbers, and the note names on the marks.
const PixelFont& boldFont();
// The small "b" that follows a bold letter to make it a flat.
const PixelFont& boldFlatFont();
// Thin roman and arabic numerals, 7 rows: interval labels on the 16-pixel marks.
const PixelFont& numeralFont();
// The small "b" that follows a numeral.
const PixelFont& numeralFlatFont();
// Thin capitals for spaced-out lettering on the title picture.
const PixelFont& capitalsFont();

// The same faces designed again for pictures of twice the size: twice the rows, with strokes,
// curves and corners drawn for that size rather than enlarged.
const PixelFont& boldFont2x();
const PixelFont& boldFlatFont2x();
const PixelFont& numeralFont2x();
const PixelFont& numeralFlatFont2x();
const PixelFont& capitalsFont2x();

// The faces of one picture scale (1 or 2).
struct FontSet {
  const PixelFont& bold;
  const PixelFont& boldFlat;
  const PixelFont& numeral;
  const PixelFont& numeralFlat;
  const PixelFont& capitals;
};
const FontSet& fontsAt(int scale);

// A piece of a label in one font and colour; a label's runs share one baseline.
struct TextRun {
  const PixelFont& font;
  std::string_view text;
  QRgb colour;
};

// Draws the runs side by side, gap pixels apart, centred in box (rounded up and to the left).
void drawCentred(QImage& image, std::initializer_list<TextRun> runs, const QRect& box, int gap = 1);

}  // namespace artgen
