#pragma once
// Chord sheets: a list of chords laid out on pages to print, preview or export. Each chord shows
// its name, its fretboard exactly as a chord window draws it (or its shape as a chord diagram),
// the keyboard bar's picture of it and its chord type's note; every page carries the instrument
// and its number.
//
// One layout draws every output. It works in pixels of the artwork: the page is measured at a
// density (artwork pixels per inch) chosen so that everything fits, and every device draws that
// layout at a whole number of its own pixels per artwork pixel, so bitmaps stay sharp. Printers
// and PDF files use a multiple of the density near 1200 dots per inch; PNG and SVG are drawn at
// the density itself, one device pixel per artwork pixel. The devices and files themselves are
// the sheet export's (sheet/sheet_export.h): the layout needs nothing of Qt but its painting.
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/image_strips.h"
#include "board/keyboard_picture.h"
#include "model/chord_marks.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"

struct SheetChord {
  QString title;  // "F#/Gb m7-5"
  std::int32_t root = 0;
  std::int32_t pointMode = 0;
  FretMarks fretMarks{};
  KeyboardDots keys{};
  QString note;                             // lines separated by "\n"
  std::optional<shapes::ChordShape> shape;  // drawn as a chord diagram instead of the board
};

struct Sheet {
  MaterialRecord material;
  QString instrument;  // the instrument's name as shown
  std::vector<SheetChord> chords;
};

struct SheetPageSetup {
  QPageSize pageSize = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  int perPage = 4;  // 1 to 8; fewer when that many do not fit the page
};

inline constexpr int kMaxChordsPerPage = 8;

// A chord's title on a sheet: the root's name, a blank, the chord type's name.
QString SheetChordTitle(int root, const QString& chordName);

// The header line: the instrument's name, string and fret counts and its tuning from string 1.
QString SheetHeaderText(const Sheet& sheet);

// How a board goes onto a device: as one picture of board and marks, or as the bare board with
// the marks drawn over it cell by cell (the same pixels; devices that keep what is drawn, PDF
// files, then hold the bare board once for every chord).
enum class SheetDrawing { kComposed, kMarksOverBoard };

class SheetLayout {
 public:
  SheetLayout(const Sheet& sheet, const TvlStrips& strips, const SheetPageSetup& setup);

  int PageCount() const;
  int ChordsPerPage() const { return perPage_; }
  // Artwork pixels per inch: the unit of every rectangle below.
  int ArtDpi() const { return artDpi_; }
  // The resolution printers and PDF files are drawn at: a whole number of dots per pixel.
  int DeviceDpi() const;
  QSize PageSize() const { return page_; }
  int PageOf(int chord) const { return chord / perPage_; }
  // Where chord `chord`'s board (or diagram) and keyboard lie on its page.
  QRect ArtworkRect(int chord) const;
  QRect KeyboardRect(int chord) const;
  // Pixels of PNG and SVG between two pages stacked one below the other.
  int PageGap() const { return artDpi_ / 4; }
  const SheetPageSetup& setup() const { return setup_; }

  // Draws page `page` with the painter in artwork pixels, its origin at the page's corner.
  void DrawPage(QPainter& painter, int page,
                SheetDrawing drawing = SheetDrawing::kMarksOverBoard) const;

 private:
  struct Metrics;
  struct Grid {
    int columns = 1;
    int rows = 1;
  };
  bool Fits(int artDpi, Grid grid, double* slack) const;
  void Choose();
  QRect CellRect(int indexOnPage) const;
  void DrawHeader(QPainter& painter, int page) const;
  void DrawChord(QPainter& painter, int chord, SheetDrawing drawing) const;
  QSize ArtworkSize() const;
  QSize PageSizeAt(int artDpi) const;

  const Sheet& sheet_;
  const TvlStrips& strips_;
  SheetPageSetup setup_;
  int artDpi_ = 100;
  int perPage_ = 1;
  Grid grid_;
  QSize page_;
  QImage board_;  // the instrument's board without marks
};

// Every page, one below the other with PageGap pixels between them, at one pixel per artwork
// pixel: the size, and the drawing with the painter in artwork pixels.
QSize StackedSheetSize(const SheetLayout& layout);
void DrawStackedSheet(QPainter& painter, const SheetLayout& layout, SheetDrawing drawing);
QImage RenderSheetImage(const SheetLayout& layout);

// A board (or diagram) picture with the chord's title and the instrument above it, as the chart
// tool writes a single chord with a title. `artwork` keeps its pixels; `artworkTop` tells where
// it starts.
QImage RenderTitledArtwork(const QImage& artwork, const QString& title, const QString& instrument,
                           int* artworkTop = nullptr);
