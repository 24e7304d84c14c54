// Checks the committed bitmaps pixel by pixel where the program relies on their layout: cell
// sizes, colours, the mask colour and the keyboard's key geometry. Every bitmap comes at scale 1
// and at scale 2 (<id>@2x.png), and the layout holds at both, every measure times the scale. The
// last test redraws them with the generator, so a changed generator without regenerated files
// fails here.
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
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
constexpr std::array kScales{1, 2};

QImage loadFrom(const QString& folder, int id, int scale) {
  const QString suffix =
      scale == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale);
  QImage image(folder + QStringLiteral("/%1").arg(id) + suffix);
  // The reader marks "@2x" files as high-density; the tests count file pixels.
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage loadBitmap(int id, int scale) {
  return loadFrom(QStringLiteral(TAVLO_SOURCE_DIR "/resources/bitmaps"), id, scale);
}

// The layout tests run once per scale; s is the scale, the tests' measures are scale-1 pixels.
class ScaledArtwork : public testing::TestWithParam<int> {
 protected:
  const int s = GetParam();
  QImage load(int id) const { return loadBitmap(id, s); }
};

std::string ScaleName(const testing::TestParamInfo<int>& info) {
  std::string name = "x";
  name += std::to_string(info.param);
  return name;
}

// True when the s x s block standing for scale-1 pixel (x, y) is all one colour.
bool blockIs(const QImage& image, int x, int y, int s, QRgb colour) {
  for (int dy = 0; dy < s; ++dy) {
    for (int dx = 0; dx < s; ++dx) {
      if (image.pixel(x * s + dx, y * s + dy) != colour) {
        return false;
      }
    }
  }
  return true;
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

TEST_P(ScaledArtwork, EveryBitmapHasItsSize) {
  struct Expected {
    int id;
    QSize size;
  };
  for (const Expected& e :
       {Expected{1300, {960, 20}}, Expected{137, {480, 20}}, Expected{1301, {480, 20}},
        Expected{1302, {480, 20}}, Expected{145, {257, 36}}, Expected{146, {8, 8}},
        Expected{110, {320, 160}}}) {
    EXPECT_EQ(load(e.id).size(), e.size * s) << "bitmap " << e.id;
  }
}

TEST_P(ScaledArtwork, NoPixelBesideTheMaskIsBlendedWithIt) {
  for (const int id : kBitmapIds) {
    const QImage image = load(id);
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

TEST_P(ScaledArtwork, BoardStripNeverUsesTheMaskColour) {
  EXPECT_FALSE(containsColour(load(1300), kMask));
}

TEST_P(ScaledArtwork, FretCellsHaveFieldEdgeWireAndString) {
  const QImage strip = load(1300);
  for (const auto& [index, field] : {std::pair{0, kMidGrey}, {1, kLightGrey}, {2, kMaroon}}) {
    SCOPED_TRACE(index);
    const QImage cell = cellOf(strip, index, kBoardCell * s);
    for (const int y : {0, 5, 15, 19}) {
      EXPECT_TRUE(blockIs(cell, 0, y, s, kBlack)) << y;
      EXPECT_TRUE(blockIs(cell, 12, y, s, field)) << y;
      EXPECT_TRUE(blockIs(cell, 22, y, s, kWhite)) << y;
      EXPECT_TRUE(blockIs(cell, 23, y, s, kMidGrey)) << y;
    }
    for (const int x : {1, 12, 21}) {
      EXPECT_TRUE(blockIs(cell, x, 8, s, field)) << x;
      EXPECT_TRUE(blockIs(cell, x, 9, s, kWhite)) << x;
      EXPECT_TRUE(blockIs(cell, x, 10, s, kMidGrey)) << x;
      EXPECT_TRUE(blockIs(cell, x, 11, s, kBlack)) << x;
      EXPECT_TRUE(blockIs(cell, x, 12, s, field)) << x;
    }
  }
}

TEST_P(ScaledArtwork, NutIsSolidMaroonUpToItsWire) {
  const QImage nut = cellOf(load(1300), 3, kBoardCell * s);
  for (int y = 0; y < nut.height(); ++y) {
    for (int x = 0; x < 22 * s; ++x) {
      ASSERT_EQ(nut.pixel(x, y), kMaroon) << x << "," << y;
    }
    for (int dx = 0; dx < s; ++dx) {
      EXPECT_EQ(nut.pixel(22 * s + dx, y), kWhite);
      EXPECT_EQ(nut.pixel(23 * s + dx, y), kMidGrey);
    }
  }
}

TEST_P(ScaledArtwork, TuningLabelsAreBlackOnWhiteAndOnlyFlatsCarryRed) {
  const QImage strip = load(1300);
  const std::set<int> flats{1, 3, 6, 8, 10};
  for (int pitch = 0; pitch < 12; ++pitch) {
    SCOPED_TRACE(pitch);
    const QImage cell = cellOf(strip, 4 + pitch, kBoardCell * s);
    for (int y = 0; y < cell.height(); ++y) {
      for (int dx = 0; dx < s; ++dx) {
        EXPECT_EQ(cell.pixel(23 * s + dx, y), kBlack);
      }
    }
    const QRect text(0, 0, 23 * s, cell.height());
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

// The frame is the bounding box of the black pixels: closed, one pixel wide (times the scale),
// digits inside.
TEST_P(ScaledArtwork, FretNumbersAreDigitsInAFramedWhiteBox) {
  const QImage strip = load(1300);
  for (int fret = 1; fret <= 24; ++fret) {
    SCOPED_TRACE(fret);
    const QImage cell = cellOf(strip, 15 + fret, kBoardCell * s);
    QRect frame;
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x) {
        if (cell.pixel(x, y) == kBlack) {
          frame |= QRect(x, y, 1, 1);
        }
      }
    }
    ASSERT_GE(frame.width(), 16 * s);
    ASSERT_GE(frame.height(), 14 * s);
    for (int ring = 0; ring < s; ++ring) {
      EXPECT_TRUE(borderIs(cell, frame.adjusted(ring, ring, -ring, -ring), kBlack)) << ring;
      const int inner = s + ring;
      EXPECT_TRUE(borderIs(cell, frame.adjusted(inner, inner, -inner, -inner), kWhite)) << ring;
    }
    EXPECT_TRUE(containsPixel(cell, frame.adjusted(2 * s, 2 * s, -2 * s, -2 * s),
                              [](QRgb c) { return c == kBlack; }));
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

TEST_P(ScaledArtwork, LabelAndNumberCellsAreAllDifferent) {
  expectAllDifferent(cells(load(1300), 4, 36, kBoardCell * s));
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

// Measures in scale-1 pixels on a cell of scale s.
bool withinRadius(int x, int y, double radius, int s) {
  const double centre = kMarkCell * s / 2.0;
  return std::hypot(x + 0.5 - centre, y + 0.5 - centre) <= radius * s;
}

// True when a pixel matching the predicate lies well inside the outline.
template <typename Match>
bool faceContains(const QImage& cell, int s, Match match) {
  for (int y = 0; y < cell.height(); ++y) {
    for (int x = 0; x < cell.width(); ++x) {
      if (withinRadius(x, y, 5.5, s) && match(cell.pixel(x, y))) {
        return true;
      }
    }
  }
  return false;
}

TEST_P(ScaledArtwork, EveryMarkIsAnOpaqueDiscOnTheMask) {
  const int last = kMarkCell * s - 1;
  for (const MarkStrip& strip : kMarkStrips) {
    const QImage image = load(strip.id);
    for (int i = 0; i < 24; ++i) {
      SCOPED_TRACE(testing::Message() << strip.id << " cell " << i);
      const QImage cell = cellOf(image, i, kMarkCell * s);
      for (const QPoint corner :
           {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
        EXPECT_EQ(cell.pixel(corner), kMask);
      }
      for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
          if (withinRadius(x, y, 7.0, s)) {
            EXPECT_NE(cell.pixel(x, y), kMask) << x << "," << y;
          }
        }
      }
      EXPECT_TRUE(isDark(cell.pixel(10 * s, 2 * s))) << "outline";
      EXPECT_TRUE(isDark(cell.pixel(2 * s, 10 * s))) << "outline";
    }
  }
}

TEST_P(ScaledArtwork, FacesFlatsAndLabelsSitWhereTheStripsSay) {
  for (const MarkStrip& strip : kMarkStrips) {
    const QImage image = load(strip.id);
    for (int i = 0; i < 24; ++i) {
      SCOPED_TRACE(testing::Message() << strip.id << " cell " << i);
      const QImage cell = cellOf(image, i, kMarkCell * s);
      const bool redFace = strip.redFaces.contains(i);
      // (6, 4) and (13, 14) are face clear of every label: lit upper left, shaded lower right.
      const QRgb lit = cell.pixel(6 * s, 4 * s);
      EXPECT_TRUE(redFace ? isRed(lit) : isLight(lit));
      if (!redFace) {
        EXPECT_FALSE(isLight(cell.pixel(13 * s, 14 * s)));
        EXPECT_EQ(faceContains(cell, s, isRed), strip.flats.contains(i));
      }
      if (strip.whiteLabels.contains(i)) {
        EXPECT_TRUE(faceContains(cell, s, [](QRgb c) { return c == kWhite; }));
      } else {
        EXPECT_EQ(faceContains(cell, s, [](QRgb c) { return c == kBlack; }),
                  !strip.unlabelled.contains(i));
      }
    }
  }
}

TEST_P(ScaledArtwork, MarksWithinAStripAreAllDifferent) {
  for (const MarkStrip& strip : kMarkStrips) {
    SCOPED_TRACE(strip.id);
    expectAllDifferent(cells(load(strip.id), 0, 24, kMarkCell * s));
  }
}

// --- Keyboard and dot ---

constexpr int kFirstKeyX = 3;
constexpr int kKeyPitch = 12;

int whiteKeyX(int key) {
  return kFirstKeyX + key * kKeyPitch;
}

TEST_P(ScaledArtwork, WhiteKeysHaveFaceShadowAndGapBelowTheBlackKeys) {
  const QImage keyboard = load(145);
  for (int key = 0; key < 21; ++key) {
    SCOPED_TRACE(key);
    const int x = whiteKeyX(key);
    for (int y = 24; y <= 31; ++y) {
      for (int dx = 0; dx < 10; ++dx) {
        ASSERT_TRUE(blockIs(keyboard, x + dx, y, s, kWhite)) << dx << "," << y;
      }
      EXPECT_TRUE(blockIs(keyboard, x + 10, y, s, kKeyShadow)) << y;
      EXPECT_TRUE(blockIs(keyboard, x + 11, y, s, kBlack)) << y;
    }
    for (int dx = 0; dx <= 10; ++dx) {
      EXPECT_TRUE(blockIs(keyboard, x + dx, 32, s, kKeyShadow)) << dx;
    }
    EXPECT_TRUE(blockIs(keyboard, x + 11, 32, s, kBlack));
    EXPECT_TRUE(blockIs(keyboard, x + 4, 3, s, kWhite)) << "top of the key";
  }
}

TEST_P(ScaledArtwork, BlackKeysStandOverTheGapsAfterCDFGA) {
  const QImage keyboard = load(145);
  const int width = 7 * s;
  std::vector<int> expected;
  for (int key = 0; key < 21; ++key) {
    if (std::set{0, 1, 3, 4, 5}.contains(key % 7)) {
      expected.push_back((whiteKeyX(key) + 11 - 3) * s);
    }
  }
  ASSERT_EQ(expected.size(), 15u);
  std::vector<int> found;
  for (int x = kFirstKeyX * s; x < keyboard.width() - width;) {
    int run = 0;
    while (isDark(keyboard.pixel(x + run, 12 * s))) {
      ++run;
    }
    if (run >= width) {
      EXPECT_EQ(run, width) << "at " << x;
      found.push_back(x);
    }
    x += run > 0 ? run : 1;
  }
  EXPECT_EQ(found, expected);
  for (const int left : expected) {
    for (int dx = 0; dx < width; ++dx) {
      EXPECT_TRUE(isDark(keyboard.pixel(left + dx, 3 * s))) << left;
      EXPECT_TRUE(isDark(keyboard.pixel(left + dx, 24 * s - 1))) << left;
    }
    EXPECT_EQ(keyboard.pixel(left, 24 * s), kWhite) << left;
  }
}

TEST_P(ScaledArtwork, KeyboardSurroundIsBlack) {
  const QImage keyboard = load(145);
  for (int y = 0; y < keyboard.height(); ++y) {
    for (int x = 0; x < keyboard.width(); ++x) {
      const bool surround = y < 3 * s || y >= 33 * s || x < 3 * s || x >= 255 * s;
      if (surround) {
        ASSERT_EQ(keyboard.pixel(x, y), kBlack) << x << "," << y;
      }
    }
  }
}

TEST_P(ScaledArtwork, KeyDotIsARedDiscWithOutlineOnLightGreyCorners) {
  const QImage dot = load(146);
  const int last = 8 * s - 1;
  for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
    EXPECT_EQ(dot.pixel(corner), kLightGrey);
  }
  EXPECT_TRUE(containsColour(dot, kOlive));
  EXPECT_TRUE(containsColour(dot, kBlack));
  EXPECT_TRUE(isRed(dot.pixel(4 * s, 4 * s)));
  EXPECT_TRUE(isRed(dot.pixel(3 * s, 4 * s)));
}

// The guitar on the right is a faded picture behind nothing; the name on the left is strong.
TEST_P(ScaledArtwork, SplashHasAFadedGuitarRightOfAStrongTitle) {
  const QImage splash = load(110);
  const QRect guitar(200 * s, 0, 120 * s, 160 * s);
  EXPECT_FALSE(containsPixel(splash, guitar, isDark));
  EXPECT_TRUE(containsPixel(splash, guitar, [](QRgb c) { return !isLight(c); }));
  EXPECT_TRUE(containsPixel(splash, QRect(0, 0, 200 * s, 100 * s), isRed));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledArtwork, testing::ValuesIn(kScales), ScaleName);

// The larger pictures are drawn for their size, not enlarged: no scale-2 strip is the scale-1
// strip with every pixel doubled.
TEST(Artwork, DoubledStripsAreDrawnAgainNotEnlarged) {
  for (const int id : {1300, 137, 1301, 1302}) {
    const QImage small = loadBitmap(id, 1);
    const QImage enlarged =
        small.scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_NE(loadBitmap(id, 2), enlarged) << "bitmap " << id;
  }
}

TEST(Artwork, CommittedBitmapsAreWhatTheGeneratorDraws) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess generator;
  generator.start(QStringLiteral(TAVLO_ARTGEN), {folder.path()});
  ASSERT_TRUE(generator.waitForFinished(60000));
  ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
  for (const int scale : kScales) {
    for (const int id : kBitmapIds) {
      const QImage drawn = loadFrom(folder.path(), id, scale);
      ASSERT_FALSE(drawn.isNull()) << "bitmap " << id << " at " << scale << "x";
      EXPECT_EQ(drawn, loadBitmap(id, scale))
          << "bitmap " << id << " at " << scale << "x: rerun tavlo-artgen";
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
