// Checks the committed bitmaps pixel by pixel where the program relies on their layout: cell
// sizes, colours, the mask colour and the keyboard's key geometry. The last test redraws them
// with the generator, so a changed generator without regenerated files fails here.
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr QRgb kMask = 0xff0000ff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kMidGrey = 0xff808080;
constexpr QRgb kLightGrey = 0xffc0c0c0;
constexpr QRgb kMaroon = 0xff800000;
constexpr QRgb kOlive = 0xff808000;
constexpr QRgb kKeyShadow = 0xffada990;

constexpr std::array kBitmapIds{1300, 137, 1301, 1302, 145, 146, 110};

QImage loadFrom(const QString& folder, int id) {
  const QImage image(folder + QStringLiteral("/%1.png").arg(id));
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage loadBitmap(int id) {
  return loadFrom(QStringLiteral(TAVLO_SOURCE_DIR "/resources/bitmaps"), id);
}

QImage cellOf(const QImage& strip, int index, int width) {
  return strip.copy(index * width, 0, width, strip.height());
}

bool isDark(QRgb c) {
  return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}
bool isLight(QRgb c) {
  return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}
bool isRed(QRgb c) {
  return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
}
// A pixel that an anti-aliased edge has mixed with the mask colour.
bool isBluishBlend(QRgb c) {
  return c != kMask && qBlue(c) > 200 && qRed(c) < 100 && qGreen(c) < 100;
}

bool containsPixel(const QImage& image, const QRect& area, bool (*match)(QRgb)) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (match(image.pixel(x, y))) {
        return true;
      }
    }
  }
  return false;
}

bool containsColour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour) {
        return true;
      }
    }
  }
  return false;
}

TEST(Artwork, EveryBitmapHasItsSize) {
  struct Expected {
    int id;
    QSize size;
  };
  for (const Expected& e :
       {Expected{1300, {960, 20}}, Expected{137, {480, 20}}, Expected{1301, {480, 20}},
        Expected{1302, {480, 20}}, Expected{145, {257, 36}}, Expected{146, {8, 8}},
        Expected{110, {320, 160}}}) {
    EXPECT_EQ(loadBitmap(e.id).size(), e.size) << "bitmap " << e.id;
  }
}

TEST(Artwork, NoPixelBesideTheMaskIsBlendedWithIt) {
  for (const int id : kBitmapIds) {
    const QImage image = loadBitmap(id);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRect around = QRect(x - 1, y - 1, 3, 3).intersected(image.rect());
        if (isBluishBlend(image.pixel(x, y)) &&
            containsPixel(image, around, [](QRgb c) { return c == kMask; })) {
          ADD_FAILURE() << "bitmap " << id << " at " << x << "," << y;
        }
      }
    }
  }
}

// --- The board strip ---

constexpr int kBoardCell = 24;

TEST(BoardStrip, NeverUsesTheMaskColour) {
  EXPECT_FALSE(containsColour(loadBitmap(1300), kMask));
}

TEST(BoardStrip, FretCellsHaveFieldEdgeWireAndString) {
  const QImage strip = loadBitmap(1300);
  for (const auto& [index, field] : {std::pair{0, kMidGrey}, {1, kLightGrey}, {2, kMaroon}}) {
    SCOPED_TRACE(index);
    const QImage cell = cellOf(strip, index, kBoardCell);
    for (const int y : {0, 5, 15, 19}) {
      EXPECT_EQ(cell.pixel(0, y), kBlack);
      EXPECT_EQ(cell.pixel(12, y), field);
      EXPECT_EQ(cell.pixel(22, y), kWhite);
      EXPECT_EQ(cell.pixel(23, y), kMidGrey);
    }
    for (const int x : {1, 12, 21}) {
      EXPECT_EQ(cell.pixel(x, 8), field);
      EXPECT_EQ(cell.pixel(x, 9), kWhite);
      EXPECT_EQ(cell.pixel(x, 10), kMidGrey);
      EXPECT_EQ(cell.pixel(x, 11), kBlack);
      EXPECT_EQ(cell.pixel(x, 12), field);
    }
  }
}

TEST(BoardStrip, NutIsSolidMaroonUpToItsWire) {
  const QImage nut = cellOf(loadBitmap(1300), 3, kBoardCell);
  for (int y = 0; y < nut.height(); ++y) {
    for (int x = 0; x <= 21; ++x) {
      ASSERT_EQ(nut.pixel(x, y), kMaroon) << x << "," << y;
    }
    EXPECT_EQ(nut.pixel(22, y), kWhite);
    EXPECT_EQ(nut.pixel(23, y), kMidGrey);
  }
}

TEST(BoardStrip, TuningLabelsAreBlackOnWhiteAndOnlyFlatsCarryRed) {
  const QImage strip = loadBitmap(1300);
  const std::set<int> flats{1, 3, 6, 8, 10};
  for (int pitch = 0; pitch < 12; ++pitch) {
    SCOPED_TRACE(pitch);
    const QImage cell = cellOf(strip, 4 + pitch, kBoardCell);
    for (int y = 0; y < cell.height(); ++y) {
      EXPECT_EQ(cell.pixel(23, y), kBlack);
    }
    const QRect text(0, 0, 23, cell.height());
    EXPECT_EQ(cell.pixel(0, 0), kWhite);
    EXPECT_TRUE(containsPixel(cell, text, [](QRgb c) { return c == kBlack; }));
    EXPECT_EQ(containsPixel(cell, text, isRed), flats.contains(pitch));
  }
}

// True when every pixel on the border of rect has the colour.
bool borderIs(const QImage& image, const QRect& rect, QRgb colour) {
  for (int x = rect.left(); x <= rect.right(); ++x) {
    if (image.pixel(x, rect.top()) != colour || image.pixel(x, rect.bottom()) != colour) {
      return false;
    }
  }
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    if (image.pixel(rect.left(), y) != colour || image.pixel(rect.right(), y) != colour) {
      return false;
    }
  }
  return true;
}

// The frame is the bounding box of the black pixels: closed, one pixel wide, digits inside.
TEST(BoardStrip, FretNumbersAreDigitsInAFramedWhiteBox) {
  const QImage strip = loadBitmap(1300);
  for (int fret = 1; fret <= 24; ++fret) {
    SCOPED_TRACE(fret);
    const QImage cell = cellOf(strip, 15 + fret, kBoardCell);
    QRect frame;
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x) {
        if (cell.pixel(x, y) == kBlack) {
          frame |= QRect(x, y, 1, 1);
        }
      }
    }
    ASSERT_GE(frame.width(), 16);
    ASSERT_GE(frame.height(), 14);
    EXPECT_TRUE(borderIs(cell, frame, kBlack));
    EXPECT_TRUE(borderIs(cell, frame.adjusted(1, 1, -1, -1), kWhite));
    EXPECT_TRUE(
        containsPixel(cell, frame.adjusted(2, 2, -2, -2), [](QRgb c) { return c == kBlack; }));
  }
}

std::vector<QImage> cells(const QImage& strip, int first, int count, int width) {
  std::vector<QImage> result;
  for (int i = first; i < first + count; ++i) {
    result.push_back(cellOf(strip, i, width));
  }
  return result;
}

// Catches a label drawn twice or left out.
void expectAllDifferent(const std::vector<QImage>& images) {
  for (std::size_t a = 0; a < images.size(); ++a) {
    for (std::size_t b = a + 1; b < images.size(); ++b) {
      EXPECT_NE(images[a], images[b]) << "cells " << a << " and " << b;
    }
  }
}

TEST(BoardStrip, LabelAndNumberCellsAreAllDifferent) {
  expectAllDifferent(cells(loadBitmap(1300), 4, 36, kBoardCell));
}

// --- The mark strips ---

constexpr int kMarkCell = 20;

struct MarkStrip {
  int id;
  std::set<int> redFaces;
  std::set<int> flats;
  std::set<int> whiteLabels;
  std::set<int> unlabelled;
};

const std::array<MarkStrip, 3> kMarkStrips{{
    {137, {0}, {1, 3, 6, 8, 10, 13, 15, 18, 20, 22}, {}, {12}},
    {1301, {0, 12}, {1, 3, 6, 8, 10, 13, 15, 18, 20, 22}, {0, 12}, {}},
    {1302, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, {}, {}, {}},
}};

bool withinRadius(int x, int y, double radius) {
  return std::hypot(x + 0.5 - kMarkCell / 2.0, y + 0.5 - kMarkCell / 2.0) <= radius;
}

// True when a pixel matching the predicate lies well inside the outline.
bool faceContains(const QImage& cell, bool (*match)(QRgb)) {
  for (int y = 0; y < kMarkCell; ++y) {
    for (int x = 0; x < kMarkCell; ++x) {
      if (withinRadius(x, y, 5.5) && match(cell.pixel(x, y))) {
        return true;
      }
    }
  }
  return false;
}

TEST(MarkStrips, EveryCellIsAnOpaqueDiscOnTheMask) {
  for (const MarkStrip& strip : kMarkStrips) {
    const QImage image = loadBitmap(strip.id);
    for (int i = 0; i < 24; ++i) {
      SCOPED_TRACE(testing::Message() << strip.id << " cell " << i);
      const QImage cell = cellOf(image, i, kMarkCell);
      for (const QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)}) {
        EXPECT_EQ(cell.pixel(corner), kMask);
      }
      for (int y = 0; y < kMarkCell; ++y) {
        for (int x = 0; x < kMarkCell; ++x) {
          if (withinRadius(x, y, 7.0)) {
            EXPECT_NE(cell.pixel(x, y), kMask) << x << "," << y;
          }
        }
      }
      EXPECT_TRUE(isDark(cell.pixel(10, 2))) << "outline";
      EXPECT_TRUE(isDark(cell.pixel(2, 10))) << "outline";
    }
  }
}

TEST(MarkStrips, FacesFlatsAndLabelsSitWhereTheStripsSay) {
  for (const MarkStrip& strip : kMarkStrips) {
    const QImage image = loadBitmap(strip.id);
    for (int i = 0; i < 24; ++i) {
      SCOPED_TRACE(testing::Message() << strip.id << " cell " << i);
      const QImage cell = cellOf(image, i, kMarkCell);
      const bool redFace = strip.redFaces.contains(i);
      // (6, 4) and (13, 14) are face clear of every label: lit upper left, shaded lower right.
      EXPECT_TRUE(redFace ? isRed(cell.pixel(6, 4)) : isLight(cell.pixel(6, 4)));
      if (!redFace) {
        EXPECT_FALSE(isLight(cell.pixel(13, 14)));
        EXPECT_EQ(faceContains(cell, isRed), strip.flats.contains(i));
      }
      if (strip.whiteLabels.contains(i)) {
        EXPECT_TRUE(faceContains(cell, [](QRgb c) { return c == kWhite; }));
      } else {
        EXPECT_EQ(faceContains(cell, [](QRgb c) { return c == kBlack; }),
                  !strip.unlabelled.contains(i));
      }
    }
  }
}

TEST(MarkStrips, CellsWithinAStripAreAllDifferent) {
  for (const MarkStrip& strip : kMarkStrips) {
    SCOPED_TRACE(strip.id);
    expectAllDifferent(cells(loadBitmap(strip.id), 0, 24, kMarkCell));
  }
}

// --- Keyboard and dot ---

constexpr int kFirstKeyX = 3;
constexpr int kKeyPitch = 12;

int whiteKeyX(int key) {
  return kFirstKeyX + key * kKeyPitch;
}

TEST(Keyboard, WhiteKeysHaveFaceShadowAndGapBelowTheBlackKeys) {
  const QImage keyboard = loadBitmap(145);
  for (int key = 0; key < 21; ++key) {
    SCOPED_TRACE(key);
    const int x = whiteKeyX(key);
    for (int y = 24; y <= 31; ++y) {
      for (int dx = 0; dx < 10; ++dx) {
        ASSERT_EQ(keyboard.pixel(x + dx, y), kWhite) << dx << "," << y;
      }
      EXPECT_EQ(keyboard.pixel(x + 10, y), kKeyShadow);
      EXPECT_EQ(keyboard.pixel(x + 11, y), kBlack);
    }
    for (int dx = 0; dx <= 10; ++dx) {
      EXPECT_EQ(keyboard.pixel(x + dx, 32), kKeyShadow);
    }
    EXPECT_EQ(keyboard.pixel(x + 11, 32), kBlack);
    EXPECT_EQ(keyboard.pixel(x + 4, 3), kWhite) << "top of the key";
  }
}

TEST(Keyboard, BlackKeysStandOverTheGapsAfterCDFGA) {
  const QImage keyboard = loadBitmap(145);
  std::vector<int> expected;
  for (int key = 0; key < 21; ++key) {
    if (std::set{0, 1, 3, 4, 5}.contains(key % 7)) {
      expected.push_back(whiteKeyX(key) + 11 - 3);
    }
  }
  ASSERT_EQ(expected.size(), 15u);
  std::vector<int> found;
  for (int x = kFirstKeyX; x < keyboard.width() - 7;) {
    int run = 0;
    while (isDark(keyboard.pixel(x + run, 12))) {
      ++run;
    }
    if (run >= 7) {
      EXPECT_EQ(run, 7) << "at " << x;
      found.push_back(x);
    }
    x += run > 0 ? run : 1;
  }
  EXPECT_EQ(found, expected);
  for (const int left : expected) {
    for (int dx = 0; dx < 7; ++dx) {
      EXPECT_TRUE(isDark(keyboard.pixel(left + dx, 3))) << left;
      EXPECT_TRUE(isDark(keyboard.pixel(left + dx, 23))) << left;
    }
    EXPECT_EQ(keyboard.pixel(left, 24), kWhite) << left;
  }
}

TEST(Keyboard, SurroundIsBlack) {
  const QImage keyboard = loadBitmap(145);
  for (int y = 0; y < keyboard.height(); ++y) {
    for (int x = 0; x < keyboard.width(); ++x) {
      const bool surround = y < 3 || y > 32 || x < 3 || x > 254;
      if (surround) {
        ASSERT_EQ(keyboard.pixel(x, y), kBlack) << x << "," << y;
      }
    }
  }
}

TEST(KeyDot, RedDiscWithOutlineOnLightGreyCorners) {
  const QImage dot = loadBitmap(146);
  for (const QPoint corner : {QPoint(0, 0), QPoint(7, 0), QPoint(0, 7), QPoint(7, 7)}) {
    EXPECT_EQ(dot.pixel(corner), kLightGrey);
  }
  EXPECT_TRUE(containsColour(dot, kOlive));
  EXPECT_TRUE(containsColour(dot, kBlack));
  EXPECT_TRUE(isRed(dot.pixel(4, 4)));
  EXPECT_TRUE(isRed(dot.pixel(3, 4)));
}

// The guitar on the right is a faded picture behind nothing; the name on the left is strong.
TEST(Splash, FadedGuitarRightOfAStrongTitle) {
  const QImage splash = loadBitmap(110);
  EXPECT_FALSE(containsPixel(splash, QRect(200, 0, 120, 160), isDark));
  EXPECT_TRUE(containsPixel(splash, QRect(200, 0, 120, 160), [](QRgb c) { return !isLight(c); }));
  EXPECT_TRUE(containsPixel(splash, QRect(0, 0, 200, 100), isRed));
}

TEST(Artwork, CommittedBitmapsAreWhatTheGeneratorDraws) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess generator;
  generator.start(QStringLiteral(TAVLO_ARTGEN), {folder.path()});
  ASSERT_TRUE(generator.waitForFinished(60000));
  ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
  for (const int id : kBitmapIds) {
    const QImage drawn = loadFrom(folder.path(), id);
    ASSERT_FALSE(drawn.isNull()) << "bitmap " << id;
    EXPECT_EQ(drawn, loadBitmap(id)) << "bitmap " << id << ": rerun tavlo-artgen";
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
