// The strip bitmaps built into tavlo-chart: every bitmap the strips are made of is there, pixel
// for pixel as the program reads it from its resources.
#include "chart/strip_pixels.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "base/resources.h"
#include "resources/resource_ids.h"

namespace {

TEST(StripPixels, EveryStripBitmapIsBuiltInAsTheResourcesHoldIt) {
  for (const unsigned id :
       {ids::kBoardBitmap, ids::kRomanMarkBitmap, ids::kArabicMarkBitmap, ids::kNoteMarkBitmap}) {
    const QImage built = BuiltInStripBitmap(id);
    const QImage read = LoadPngResource(QStringLiteral(":/bitmaps/%1").arg(id));
    ASSERT_FALSE(read.isNull()) << id;
    EXPECT_EQ(built.format(), QImage::Format_RGB32) << id;
    EXPECT_EQ(built, read) << id;
  }
  EXPECT_EQ(BuiltInStripPixels().size(), 4U);
  // Any other bitmap is read from the resources.
  EXPECT_TRUE(BuiltInStripBitmap(ids::kSplashBitmap).isNull());
}

}  // namespace
