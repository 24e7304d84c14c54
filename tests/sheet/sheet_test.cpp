// Chord sheets in the process: the keyboard picture against the keyboard bar's own controls, the
// chord diagram's geometry and marks, and the page layout on every paper, orientation and count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/resources.h"
#include "board/board_render.h"
#include "board/chord_box.h"
#include "board/image_strips.h"
#include "board/keyboard_picture.h"
#include "board/sheet_layout.h"
#include "framework/controls.h"
#include "model/shapes/shape_text.h"
#include "resources/resource_ids.h"

namespace {

ChordRecord Record(std::initializer_list<std::pair<int, int>> degrees) {
  ChordRecord record{};
  for (const auto& [position, value] : degrees)
    record.degree[position] = value;
  return record;
}

const ChordRecord kMajor = Record({{0, 1}, {4, 5}, {7, 8}});
const ChordRecord kNinth = Record({{0, 1}, {4, 5}, {7, 8}, {10, 11}, {14, 15}});

// The keyboard bar laid out from its template, with the dots of `keys` shown: its picture control
// and the dots over it, as the bar's own widgets paint them.
QImage BarPicture(const KeyboardDots& keys) {
  QWidget page;
  ControlSet controls;
  const DialogTemplate* bar = FindDialogTemplate(ids::kKeyboardBarTemplate);
  controls.Build(*bar, &page, nullptr);
  for (int k = 0; k < kKeyboardKeys; ++k)
    controls.Find(ids::kFirstDot + k)
        ->ShowWindow(keys[static_cast<std::size_t>(k)] ? SW_SHOW : SW_HIDE);
  page.resize(600, 100);
  page.show();
  QApplication::processEvents();
  const QWidget* keyboard = controls.Find(ids::kKeyboardPicture)->GetSafeWidget();
  return page.grab(keyboard->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(KeyboardPictureTest, IsTheBarsKeyboardWithItsDots) {
  const KeyboardDots chords[] = {KeyboardDotsOf(kMajor, 0), KeyboardDotsOf(kNinth, 11),
                                 KeyboardDots{}, [] {
                                   KeyboardDots all{};
                                   all.fill(true);
                                   return all;
                                 }()};
  for (const KeyboardDots& keys : chords) {
    const QImage picture = RenderKeyboardPicture(keys);
    ASSERT_EQ(picture.size(), QSize(257, 36));
    EXPECT_TRUE(picture == BarPicture(keys));
  }
}

shapes::ChordShape Shape(const char* frets, const char* fingers, shapes::Barre barre = {}) {
  shapes::ChordShape shape;
  const std::string text = frets;
  shape.stringCount = text.find('-') == std::string::npos
                          ? static_cast<int>(text.size())
                          : static_cast<int>(std::count(text.begin(), text.end(), '-')) + 1;
  shape.frets = *shapes::ParseFrets(frets, shape.stringCount, 24);
  // Fingers are written from the lowest string, as frets are.
  for (int i = 0; i < shape.stringCount; ++i) {
    const char f = fingers[shape.stringCount - 1 - i];
    shape.fingers[static_cast<std::size_t>(i)] = f == '-' ? 0 : f - '0';
  }
  shape.barre = barre;
  return shape;
}

TEST(ChordBoxTest, ShowsFiveFretsFromTheNutOrFromTheShapesPosition) {
  struct Case {
    shapes::ChordShape shape;
    int firstFret;
    int rows;
    QSize size;
  };
  const Case cases[] = {
      {Shape("x32010", "-32-1-"), 1, 5, QSize(28 + 5 * 14 + 1 + 10, 16 + 5 * 18 + 1 + 4)},
      {Shape("133211", "134211", {1, 0, 5}), 1, 5, QSize(109, 111)},
      {Shape("x-7-9-9-8-7", "-13421", {7, 0, 4}), 7, 5, QSize(109, 111)},
      {Shape("x-5-5-5-10-x", "-1114-"), 5, 6, QSize(109, 129)},  // a wide span takes six rows
      {Shape("0003", "---3"), 1, 5, QSize(28 + 3 * 14 + 1 + 10, 111)},
  };
  for (const Case& c : cases) {
    const std::string frets = shapes::FretsText(c.shape);
    EXPECT_EQ(ChordBoxFirstFret(c.shape), c.firstFret) << frets;
    EXPECT_EQ(ChordBoxRows(c.shape), c.rows) << frets;
    EXPECT_EQ(ChordBoxSize(c.shape), c.size) << frets;
    EXPECT_EQ(RenderChordBox(c.shape, 3).size(), c.size * 3) << frets;
  }
}

bool Dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 96;
}

TEST(ChordBoxTest, DrawsCrossesRingsDotsFingersAndTheBarre) {
  // x32010: string 6 (left, x 28) muted, strings 3 and 1 open, fingers 3, 2 and 1.
  const QImage open = RenderChordBox(Shape("x32010", "-32-1-"));
  const int y = 16 - 3 - 7;  // centre of the crosses and rings
  EXPECT_TRUE(Dark(open, 28, y)) << "cross over string 6";
  EXPECT_FALSE(Dark(open, 28 + 3 * 14, y)) << "ring over string 3 is hollow";
  EXPECT_TRUE(Dark(open, 28 + 3 * 14 + 4, y)) << "ring over string 3";
  EXPECT_FALSE(Dark(open, 28 + 14, y)) << "nothing over a fretted string";
  EXPECT_TRUE(Dark(open, 28, 15)) << "the nut";
  // String 5 at fret 3: a dark dot in row 3, its finger number 3 in white inside.
  const QPoint centre(28 + 14, 16 + 2 * 18 + 9);
  int dark = 0;
  int white = 0;
  for (int dx = -5; dx <= 5; ++dx) {
    for (int dy = -5; dy <= 5; ++dy) {
      const QRgb pixel = open.pixel(centre.x() + dx, centre.y() + dy);
      dark += qGray(pixel) < 96 ? 1 : 0;
      white += qGray(pixel) > 200 && dx * dx + dy * dy < 16 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 50);
  EXPECT_GT(white, 3);
  // F 133211: a barre across all six strings at fret 1, and no nut gap: the position is shown.
  const QImage barre = RenderChordBox(Shape("133211", "134211", {1, 0, 5}));
  for (int string = 0; string < 6; ++string)
    EXPECT_TRUE(Dark(barre, 28 + string * 14 + 3, 16 + 9)) << "barre over string " << 6 - string;
  EXPECT_TRUE(Dark(barre, 28 + 7, 16 + 9)) << "barre between strings";
  const QImage high = RenderChordBox(Shape("x-7-9-9-8-7", "-13421", {7, 0, 4}));
  EXPECT_FALSE(Dark(high, 28 + 14, 14)) << "no nut above a shape up the neck";
  bool position = false;
  for (int x = 0; x < 24; ++x)
    position = position || Dark(high, x, 16 + 9);
  EXPECT_TRUE(position) << "the first fret's number on the left";
}

// A sheet of `count` chords on `material` with marks that vary between them.
Sheet SheetOf(const MaterialRecord& material, int count) {
  Sheet sheet;
  sheet.material = material;
  sheet.instrument = QStringLiteral("GUITER");
  for (int i = 0; i < count; ++i) {
    SheetChord chord;
    chord.title = SheetChordTitle(i % 12, QStringLiteral("M"));
    chord.root = i % 12;
    chord.pointMode = i % 3;
    chord.fretMarks[0][0] = 1 + i % 24;
    chord.keys = KeyboardDotsOf(kMajor, i % 12);
    chord.note = QStringLiteral("ノート %1").arg(i);
    sheet.chords.push_back(chord);
  }
  return sheet;
}

MaterialRecord Instrument(int strings, int frets) {
  MaterialRecord material;
  material.stringCount = strings;
  material.fretCount = frets;
  return material;
}

TEST(SheetLayoutTest, EveryChordFitsItsPageAtAWholeNumberOfDotsPerPixel) {
  TvlStrips strips;
  ASSERT_TRUE(strips.CreateImageStrips());
  struct Case {
    QPageSize::PageSizeId page;
    QPageLayout::Orientation orientation;
    int strings;
    int frets;
    int perPage;
    int chords;
    int expectedPerPage;
  };
  const auto portrait = QPageLayout::Portrait;
  const auto landscape = QPageLayout::Landscape;
  const Case cases[] = {
      {QPageSize::A4, portrait, 6, 22, 4, 9, 4},     {QPageSize::A4, portrait, 6, 22, 8, 8, 8},
      {QPageSize::A4, portrait, 12, 24, 8, 20, 8},   {QPageSize::A4, landscape, 12, 24, 8, 3, 6},
      {QPageSize::Letter, portrait, 6, 24, 1, 2, 1}, {QPageSize::Letter, landscape, 4, 12, 6, 7, 6},
      {QPageSize::A4, portrait, 1, 1, 3, 1, 3},      {QPageSize::A4, portrait, 6, 22, 99, 10, 8},
      {QPageSize::A4, portrait, 6, 22, 0, 2, 1},
  };
  for (const Case& c : cases) {
    const Sheet sheet = SheetOf(Instrument(c.strings, c.frets), c.chords);
    const SheetLayout layout(sheet, strips, {QPageSize(c.page), c.orientation, c.perPage});
    const std::string name = std::to_string(c.strings) + "x" + std::to_string(c.frets) + " " +
                             std::to_string(c.perPage) + " a page" +
                             (c.orientation == landscape ? " landscape" : "");
    EXPECT_EQ(layout.ChordsPerPage(), c.expectedPerPage) << name;
    EXPECT_EQ(layout.PageCount(), (c.chords + c.expectedPerPage - 1) / c.expectedPerPage) << name;
    EXPECT_EQ(layout.DeviceDpi() % layout.ArtDpi(), 0) << name;
    EXPECT_GE(layout.DeviceDpi(), 1000) << name;
    const QRect page(QPoint(0, 0), layout.PageSize());
    std::vector<QRect> taken;
    for (int chord = 0; chord < c.chords; ++chord) {
      const QRect art = layout.ArtworkRect(chord);
      const QRect keyboard = layout.KeyboardRect(chord);
      EXPECT_TRUE(page.contains(art) && page.contains(keyboard)) << name << " chord " << chord;
      EXPECT_EQ(art.size(), BoardSize(sheet.material, strips)) << name;
      EXPECT_GT(keyboard.top(), art.bottom()) << name;
      if (chord > 0 && layout.PageOf(chord) == layout.PageOf(chord - 1)) {
        for (const QRect& other : taken)
          EXPECT_FALSE(other.intersects(art.united(keyboard))) << name << " chord " << chord;
      } else {
        taken.clear();
      }
      taken.push_back(art.united(keyboard));
    }
  }
}

TEST(SheetLayoutTest, FewerChordsAPageGiveLargerArtwork) {
  TvlStrips strips;
  ASSERT_TRUE(strips.CreateImageStrips());
  const Sheet sheet = SheetOf(Instrument(6, 22), 8);
  int previous = 0;
  for (const int perPage : {1, 2, 4, 8}) {
    const SheetLayout layout(sheet, strips,
                             {QPageSize(QPageSize::A4), QPageLayout::Portrait, perPage});
    EXPECT_GE(layout.ArtDpi(), previous) << perPage;
    previous = layout.ArtDpi();
  }
  EXPECT_GT(previous, 100);
}

TEST(SheetTextTest, TitlesAndHeaderUseTheProgramsNames) {
  EXPECT_EQ(SheetChordTitle(6, QStringLiteral("m7-5")), QStringLiteral("F#/Gb m7-5"));
  EXPECT_EQ(SheetChordTitle(0, QStringLiteral("M")), QStringLiteral("C M"));
  EXPECT_EQ(SheetChordTitle(10, QString()), QStringLiteral("A#/Bb"));
  Sheet sheet;
  sheet.material = Instrument(4, 12);
  sheet.material.tuning = {9, 4, 0, 7};
  sheet.instrument = QStringLiteral("ｳｸﾚﾚ");
  EXPECT_EQ(SheetHeaderText(sheet),
            QStringLiteral("ｳｸﾚﾚ　弦数 4　フレット数 12　チューニング A E C G"));
}

}  // namespace
