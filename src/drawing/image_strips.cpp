#include "drawing/image_strips.h"

#include <QColor>
#include <QPixmap>
#include <cstdlib>
#include <new>

#include "framework/app.h"
#include "framework/resources.h"
#include "resources/resource_ids.h"

namespace {

TvlStrips* registeredStrips = nullptr;

// Pixels of exactly this blue are transparent; the mark artwork uses it as its background.
const QColor kMaskColour(0, 0, 255);

constexpr unsigned kStripFlags = ILC_MASK | ILC_COLOR8;

// The board strip's cells are 24 pixels wide whatever its bitmap's width; a mark strip always
// has 24 cells, as wide as its bitmap allows.
constexpr int kBoardCellWidth = 24;

struct StripRecipe {
  unsigned bitmapId;
  bool board;
  int initialCount;
  int growCount;
};

constexpr std::array<StripRecipe, 1 + kMarkStripCount> kRecipes = {{
    {ids::kBoardBitmap, true, 41, 16},
    {ids::kRomanMarkBitmap, false, 24, 24},
    {ids::kArabicMarkBitmap, false, 24, 24},
    {ids::kNoteMarkBitmap, false, 24, 24},
}};

// Fills the slot from the bitmap; false when there is no bitmap.
bool MakeStrip(const StripRecipe& recipe, const TvlStrips::BitmapLoader& load,
               std::unique_ptr<ImageStrip>& slot) {
  const QImage bitmap = load(recipe.bitmapId);
  if (bitmap.isNull())
    return false;
  slot.reset();
  slot = std::make_unique<ImageStrip>();
  slot->cellWidth = recipe.board ? kBoardCellWidth : bitmap.width() / kMarkCells;
  slot->cellHeight = bitmap.height();
  // A list that cannot be made or filled simply has no cells: every draw from it draws nothing.
  slot->Create(slot->cellWidth, slot->cellHeight, kStripFlags, recipe.initialCount,
               recipe.growCount);
  slot->AddMasked(bitmap, kMaskColour);
  return true;
}

}  // namespace

ImageStrip::~ImageStrip() = default;

QImage TvlStrips::LoadResourceBitmap(unsigned id) {
  return LoadBitmapResource(id).toImage();
}

bool TvlStrips::CreateImageStrips() {
  try {
    if (!MakeStrip(kRecipes[0], loadBitmap, boardStrip))
      return false;
    for (int mode = 0; mode < kMarkStripCount; ++mode) {
      if (!MakeStrip(kRecipes[1 + mode], loadBitmap, markStrips[mode]))
        return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const ResourceError&) {
  }
  DestroyImageStrips();
  AfxMessageBox(ids::kBitmapError, MB_ICONHAND);
  return false;
}

void TvlStrips::DestroyImageStrips() {
  boardStrip.reset();
  for (std::unique_ptr<ImageStrip>& strip : markStrips)
    strip.reset();
}

TvlStrips& TheStrips() {
  if (registeredStrips == nullptr)
    std::abort();
  return *registeredStrips;
}

void SetTheStrips(TvlStrips* strips) {
  registeredStrips = strips;
}
