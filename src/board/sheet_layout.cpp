#include "board/sheet_layout.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/resources.h"
#include "board/board_render.h"
#include "board/chord_box.h"
#include "board/sheet_fonts.h"
#include "model/chord_library.h"
#include "resources/resource_ids.h"

namespace {

// Artwork densities, largest artwork first. The smallest artwork keeps a mark's label about a
// millimetre high; the largest is a little larger than a screen shows it. Each has a device
// resolution below (DeviceDpi) whose point size, 72 / resolution, is an exact short decimal, so
// PDF coordinates carry no rounding and readers place every artwork pixel on whole dots.
constexpr std::array<int, 12> kArtDensities = {75,  80,  90,  96,  100, 120,
                                               125, 144, 150, 160, 180, 200};
// Printers and PDF files draw at no less than this, a whole number of dots per artwork pixel.
constexpr int kPrintDpi = 1000;
constexpr long long kPointDecimals = 72'000'000'000LL;  // 72 with nine decimals
constexpr double kMarginMm = 12;
constexpr double kColumnGapMm = 6;
constexpr double kRowGapMm = 5;
constexpr double kSpacingMm = 1.5;
constexpr double kHeaderPoints = 10;
constexpr double kTitlePoints = 13;
constexpr double kNotePoints = 9;
constexpr double kFooterPoints = 9;
constexpr int kNoteLinesRoomed = 3;  // the note lines every chord keeps room for

const QColor kPaper(255, 255, 255);
const QColor kInk(0, 0, 0);
const QColor kRule(128, 128, 128);
const QColor kBetweenPages(160, 160, 160);

int MmToPixels(double mm, int dpi) {
  return static_cast<int>(std::lround(mm / 25.4 * dpi));
}

QFont FontOf(double points, int dpi, bool bold) {
  QFont font = SheetFont();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
  font.setBold(bold);
  return font;
}

int LineHeight(const QFont& font) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing()));
}

QSize KeyboardSize() {
  return KeyboardPictureSize();
}

// The root's name and the chord type's as two words: a plain blank between them is narrower than
// text readers (search, copy) take for a word break after some letters ("G M" read as "GM").
void DrawTitle(QPainter& painter, const QRect& rect, const QFont& font, const QString& title) {
  painter.setPen(kInk);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const qsizetype blank = title.indexOf(QLatin1Char(' '));
  if (blank < 0) {
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title, Qt::ElideRight, rect.width()));
    return;
  }
  const QString root = title.left(blank);
  const QString type = title.mid(blank + 1);
  const int typeLeft = static_cast<int>(
      std::ceil(metrics.horizontalAdvance(root) + metrics.horizontalAdvance(QLatin1Char(' ')) * 2));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, root);
  painter.drawText(rect.adjusted(typeLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(type, Qt::ElideRight, rect.width() - typeLeft));
}

}  // namespace

struct SheetLayout::Metrics {
  explicit Metrics(int dpi)
      : margin(MmToPixels(kMarginMm, dpi)),
        columnGap(MmToPixels(kColumnGapMm, dpi)),
        rowGap(MmToPixels(kRowGapMm, dpi)),
        spacing(MmToPixels(kSpacingMm, dpi)),
        headerFont(FontOf(kHeaderPoints, dpi, false)),
        titleFont(FontOf(kTitlePoints, dpi, true)),
        noteFont(FontOf(kNotePoints, dpi, false)),
        footerFont(FontOf(kFooterPoints, dpi, false)),
        header(LineHeight(headerFont) + 2 * spacing),
        title(LineHeight(titleFont)),
        noteLine(LineHeight(noteFont)),
        footer(LineHeight(footerFont) + spacing) {}

  int margin;
  int columnGap;
  int rowGap;
  int spacing;
  QFont headerFont;
  QFont titleFont;
  QFont noteFont;
  QFont footerFont;
  int header;
  int title;
  int noteLine;
  int footer;
};

QString SheetChordTitle(int root, const QString& chordName) {
  if (root < 0 || root > 11)
    return chordName;
  const std::string_view rootName = RootNames[static_cast<std::size_t>(root)];
  const QString rootText =
      QString::fromLatin1(rootName.data(), static_cast<qsizetype>(rootName.size()));
  return chordName.isEmpty() ? rootText : rootText + QLatin1Char(' ') + chordName;
}

QString SheetHeaderText(const Sheet& sheet) {
  const int strings = std::clamp(sheet.material.stringCount, 0, kMaxStrings);
  QStringList tuning;
  for (int i = 0; i < strings; ++i) {
    const int pitch = sheet.material.tuning[static_cast<std::size_t>(i)];
    if (pitch < 0 || pitch > 11) {
      tuning.append(QStringLiteral("?"));
      continue;
    }
    const std::string_view name = RootNames[static_cast<std::size_t>(pitch)];
    tuning.append(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  return LoadResourceString(ids::kSheetHeader)
      .value_or(QString())
      .arg(sheet.instrument)
      .arg(sheet.material.stringCount)
      .arg(sheet.material.fretCount)
      .arg(tuning.join(QLatin1Char(' ')));
}

SheetLayout::SheetLayout(const Sheet& sheet, const TvlStrips& strips, const SheetPageSetup& setup)
    : sheet_(sheet), strips_(strips), setup_(setup) {
  Choose();
  board_ = QImage(BoardSize(sheet_.material, strips_), QImage::Format_RGB32);
  board_.fill(kPaper);
  QPainter painter(&board_);
  DrawBoard(painter, QPoint(0, 0), sheet_.material, strips_);
}

int SheetLayout::PageCount() const {
  const int chords = static_cast<int>(sheet_.chords.size());
  return std::max(1, (chords + perPage_ - 1) / perPage_);
}

QSize SheetLayout::PageSizeAt(int artDpi) const {
  QSizeF inches = setup_.pageSize.size(QPageSize::Inch);
  if (setup_.orientation == QPageLayout::Landscape)
    inches.transpose();
  return QSize(static_cast<int>(inches.width() * artDpi),
               static_cast<int>(inches.height() * artDpi));
}

QSize SheetLayout::ArtworkSize() const {
  QSize size = KeyboardSize();
  bool anyBoard = false;
  for (const SheetChord& chord : sheet_.chords) {
    if (chord.shape)
      size = size.expandedTo(ChordBoxSize(*chord.shape));
    else
      anyBoard = true;
  }
  if (anyBoard || sheet_.chords.empty())
    size = size.expandedTo(BoardSize(sheet_.material, strips_));
  return size;
}

// Whether a grid of cells holds a chord each at this density; `slack` tells how much room is left
// (the smaller of the width and height ratios of cell to chord).
bool SheetLayout::Fits(int artDpi, Grid grid, double* slack) const {
  const Metrics m(artDpi);
  const QSize page = PageSizeAt(artDpi);
  const int width = page.width() - 2 * m.margin;
  const int height = page.height() - 2 * m.margin - m.header - m.footer;
  const int cellWidth = (width - (grid.columns - 1) * m.columnGap) / grid.columns;
  const int cellHeight = (height - (grid.rows - 1) * m.rowGap) / grid.rows;
  const QSize art = ArtworkSize();
  const int needWidth = art.width();
  const int needHeight = m.title + m.spacing + art.height() + m.spacing + KeyboardSize().height() +
                         m.spacing + kNoteLinesRoomed * m.noteLine;
  if (cellWidth < needWidth || cellHeight < needHeight)
    return false;
  *slack = std::min(static_cast<double>(cellWidth) / needWidth,
                    static_cast<double>(cellHeight) / needHeight);
  return true;
}

void SheetLayout::Choose() {
  const int asked = std::clamp(setup_.perPage, 1, kMaxChordsPerPage);
  // The fewest chords a page that still fit, at the largest artwork that fits them; a page too
  // small for even one chord at the smallest artwork shows one, cut at its cell.
  for (int count = asked; count >= 1; --count) {
    for (const int dpi : kArtDensities) {
      double best = 0;
      for (int columns = 1; columns <= count; ++columns) {
        const Grid grid{columns, (count + columns - 1) / columns};
        // A grid with a whole row to spare is the same as one with a row less.
        if (grid.columns * grid.rows - count >= grid.columns)
          continue;
        double slack = 0;
        if (Fits(dpi, grid, &slack) && slack > best) {
          best = slack;
          grid_ = grid;
        }
      }
      if (best > 0) {
        artDpi_ = dpi;
        perPage_ = count;
        page_ = PageSizeAt(dpi);
        return;
      }
    }
  }
  artDpi_ = kArtDensities.back();
  perPage_ = 1;
  grid_ = {};
  page_ = PageSizeAt(artDpi_);
}

QRect SheetLayout::CellRect(int indexOnPage) const {
  const Metrics m(artDpi_);
  const int width = page_.width() - 2 * m.margin;
  const int height = page_.height() - 2 * m.margin - m.header - m.footer;
  const int cellWidth = (width - (grid_.columns - 1) * m.columnGap) / grid_.columns;
  const int cellHeight = (height - (grid_.rows - 1) * m.rowGap) / grid_.rows;
  const int column = indexOnPage % grid_.columns;
  const int row = indexOnPage / grid_.columns;
  return QRect(m.margin + column * (cellWidth + m.columnGap),
               m.margin + m.header + row * (cellHeight + m.rowGap), cellWidth, cellHeight);
}

QRect SheetLayout::ArtworkRect(int chord) const {
  const Metrics m(artDpi_);
  const QRect cell = CellRect(chord % perPage_);
  const SheetChord& c = sheet_.chords[static_cast<std::size_t>(chord)];
  const QSize size = c.shape ? ChordBoxSize(*c.shape) : BoardSize(sheet_.material, strips_);
  return QRect(QPoint(cell.left(), cell.top() + m.title + m.spacing), size);
}

QRect SheetLayout::KeyboardRect(int chord) const {
  const Metrics m(artDpi_);
  const QRect cell = CellRect(chord % perPage_);
  return QRect(
      QPoint(cell.left(), cell.top() + m.title + m.spacing + ArtworkSize().height() + m.spacing),
      KeyboardSize());
}

void SheetLayout::DrawHeader(QPainter& painter, int page) const {
  const Metrics m(artDpi_);
  const int width = page_.width() - 2 * m.margin;
  painter.setPen(kInk);
  painter.setFont(m.headerFont);
  const QRect header(m.margin, m.margin, width, m.header - m.spacing);
  painter.drawText(
      header, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetricsF(m.headerFont).elidedText(SheetHeaderText(sheet_), Qt::ElideRight, width));
  painter.fillRect(
      QRect(m.margin, m.margin + m.header - m.spacing, width, std::max(1, artDpi_ / 100)), kRule);
  painter.setFont(m.footerFont);
  const QRect footer(m.margin, page_.height() - m.margin - m.footer + m.spacing, width,
                     m.footer - m.spacing);
  painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("%1 / %2").arg(page + 1).arg(PageCount()));
}

void SheetLayout::DrawChord(QPainter& painter, int chord, SheetDrawing drawing) const {
  const Metrics m(artDpi_);
  const SheetChord& c = sheet_.chords[static_cast<std::size_t>(chord)];
  const QRect cell = CellRect(chord % perPage_);
  DrawTitle(painter, QRect(cell.left(), cell.top(), cell.width(), m.title), m.titleFont, c.title);
  const QRect art = ArtworkRect(chord);
  if (c.shape) {
    DrawChordBox(painter, art.topLeft(), *c.shape);
  } else {
    // The bare board is the same for every chord of the sheet, so a PDF file holds it once; only
    // the marks are a picture of each chord's own. Marks are opaque or transparent pixel by pixel,
    // so the two together are the chord window's picture.
    const BoardScene scene{sheet_.material, strips_, c.fretMarks, c.pointMode, c.root};
    if (drawing == SheetDrawing::kMarksOverBoard) {
      // The bare board is the same for every chord of the sheet, so a PDF file holds it once and
      // each chord adds only its marks.
      painter.drawImage(art.topLeft(), board_);
      DrawMarks(painter, art.topLeft(), scene);
    } else {
      painter.drawImage(art.topLeft(),
                        RenderBoardPicture(scene, art.size(), art.size(), QPoint(0, 0)));
    }
  }
  const QRect keyboard = KeyboardRect(chord);
  painter.drawImage(keyboard.topLeft(), RenderKeyboardPicture(c.keys));
  const QRect note(cell.left(), keyboard.bottom() + 1 + m.spacing, cell.width(),
                   cell.bottom() + 1 - (keyboard.bottom() + 1 + m.spacing));
  if (c.note.isEmpty() || note.height() <= 0)
    return;
  painter.save();
  painter.setClipRect(note);
  painter.setPen(kInk);
  painter.setFont(m.noteFont);
  painter.drawText(note, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, c.note);
  painter.restore();
}

void SheetLayout::DrawPage(QPainter& painter, int page, SheetDrawing drawing) const {
  painter.save();
  // Bitmaps are scaled by whole numbers and must keep their pixels: no smoothing, and no lossy
  // compression where the device would choose one.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.fillRect(QRect(QPoint(0, 0), page_), kPaper);
  DrawHeader(painter, page);
  const int first = page * perPage_;
  const int last = std::min(first + perPage_, static_cast<int>(sheet_.chords.size()));
  for (int chord = first; chord < last; ++chord)
    DrawChord(painter, chord, drawing);
  painter.restore();
}

int SheetLayout::DeviceDpi() const {
  int dpi = artDpi_;
  while (dpi < kPrintDpi || kPointDecimals % dpi != 0)
    dpi += artDpi_;
  return dpi;
}

QSize StackedSheetSize(const SheetLayout& layout) {
  const int pages = layout.PageCount();
  return QSize(layout.PageSize().width(),
               pages * layout.PageSize().height() + (pages - 1) * layout.PageGap());
}

void DrawStackedSheet(QPainter& painter, const SheetLayout& layout, SheetDrawing drawing) {
  painter.fillRect(QRect(QPoint(0, 0), StackedSheetSize(layout)), kBetweenPages);
  for (int page = 0; page < layout.PageCount(); ++page) {
    painter.save();
    painter.translate(0, page * (layout.PageSize().height() + layout.PageGap()));
    layout.DrawPage(painter, page, drawing);
    painter.restore();
  }
}

QImage RenderSheetImage(const SheetLayout& layout) {
  QImage image(StackedSheetSize(layout), QImage::Format_RGB32);
  if (image.isNull())
    return image;
  const int dotsPerMeter = static_cast<int>(std::lround(layout.ArtDpi() / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&image);
  DrawStackedSheet(painter, layout, SheetDrawing::kMarksOverBoard);
  return image;
}

QImage RenderTitledArtwork(const QImage& artwork, const QString& title, const QString& instrument,
                           int* artworkTop) {
  // Sized as the program's own texts on screen.
  constexpr int kScreenDpi = 96;
  const QFont titleFont = FontOf(kTitlePoints, kScreenDpi, true);
  const QFont nameFont = FontOf(kNotePoints, kScreenDpi, false);
  const int pad = 4;
  const int titleHeight = LineHeight(titleFont);
  const int nameHeight = LineHeight(nameFont);
  const int top = pad + titleHeight + nameHeight + pad;
  const int textWidth =
      static_cast<int>(std::ceil(std::max(QFontMetricsF(titleFont).horizontalAdvance(title),
                                          QFontMetricsF(nameFont).horizontalAdvance(instrument))));
  QImage picture(std::max(artwork.width(), textWidth + 2 * pad), top + artwork.height(),
                 QImage::Format_RGB32);
  picture.fill(kPaper);
  QPainter painter(&picture);
  painter.setPen(kInk);
  painter.setFont(titleFont);
  painter.drawText(QRect(pad, pad, picture.width() - pad, titleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
  painter.setFont(nameFont);
  painter.drawText(QRect(pad, pad + titleHeight, picture.width() - pad, nameHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, instrument);
  painter.drawImage(QPoint(0, top), artwork);
  if (artworkTop != nullptr)
    *artworkTop = top;
  return picture;
}
