#include "board/image_strips.h"

#include <QColor>
#include <algorithm>
#include <new>

#include "base/resources.h"
#include "resources/resource_ids.h"

namespace {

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

// Fills the slot from the bitmap drawn at `scale`; false when there is no bitmap. A mark strip
// `whenDrawn` keeps its pixels only from its first draw on: a window shows the marks of one
// point mode at a time, and the bitmap is read again then.
bool MakeStrip(const StripRecipe& recipe, const TvlStrips::BitmapLoader& load, int scale,
               std::unique_ptr<ImageStrip>& slot, bool whenDrawn = false) {
  const QImage bitmap = load(recipe.bitmapId);
  if (bitmap.isNull())
    return false;
  slot.reset();
  slot = std::make_unique<ImageStrip>();
  slot->cellWidth = recipe.board ? kBoardCellWidth * scale : bitmap.width() / kMarkCells;
  slot->cellHeight = bitmap.height();
  // A list that cannot be made or filled simply has no cells: every draw from it draws nothing.
  slot->Create(slot->cellWidth, slot->cellHeight, kStripFlags, recipe.initialCount,
               recipe.growCount);
  slot->AddMasked(bitmap, kMaskColour);
  if (whenDrawn && !recipe.board)
    slot->ReadPixelsWhenDrawn([load, id = recipe.bitmapId] { return load(id); }, kMaskColour);
  return true;
}

// All four doubled strips, or none: a half-made set would mix sizes on one board.
void MakeDoubledStrips(const TvlStrips::BitmapLoader& load, StripSet& set, bool whenDrawn) {
  bool made = MakeStrip(kRecipes[0], load, 2, set.boardStrip);
  for (int mode = 0; made && mode < kMarkStripCount; ++mode)
    made = MakeStrip(kRecipes[1 + mode], load, 2, set.markStrips[mode], whenDrawn);
  if (!made)
    set = StripSet();
}

void Release(StripSet& set) {
  set.boardStrip.reset();
  for (std::unique_ptr<ImageStrip>& strip : set.markStrips)
    strip.reset();
}

}  // namespace

ImageStrip::~ImageStrip() = default;

QImage TvlStrips::LoadResourceBitmap(unsigned id) {
  // Read as it is, without the pixmap (and the GUI application) that a bar's bitmap needs.
  return LoadPngResource(QStringLiteral(":/bitmaps/%1").arg(id));
}

QImage TvlStrips::LoadDoubledResourceBitmap(unsigned id) {
  // The artwork generator writes each bitmap a second time as "<id>@2x".
  return LoadPngResource(QStringLiteral(":/bitmaps/%1@2x").arg(id));
}

bool TvlStrips::CreateImageStrips() {
  constexpr std::array<int, kMarkStripCount> kEveryMode = {0, 1, 2};
  return Make(kEveryMode, true);
}

bool TvlStrips::CreateImageStrips(std::span<const int> pointModes) {
  return Make(pointModes, false);
}

bool TvlStrips::Make(std::span<const int> pointModes, bool marksWhenDrawn) {
  // Doubled strips read before belong to the strips being replaced.
  Release(doubled_);
  made_ = false;
  doubledRead_ = false;
  marksWhenDrawn_ = marksWhenDrawn;
  try {
    if (!MakeStrip(kRecipes[0], loadBitmap, 1, boardStrip))
      return false;
    for (int mode = 0; mode < kMarkStripCount; ++mode) {
      if (std::find(pointModes.begin(), pointModes.end(), mode) == pointModes.end()) {
        markStrips[mode].reset();
        continue;
      }
      if (!MakeStrip(kRecipes[1 + mode], loadBitmap, 1, markStrips[mode], marksWhenDrawn))
        return false;
    }
    made_ = true;
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const ResourceError&) {
  }
  DestroyImageStrips();
  if (tellUser)
    tellUser(ids::kBitmapError);
  return false;
}

void TvlStrips::DestroyImageStrips() {
  Release(*this);
  Release(doubled_);
  made_ = false;
  doubledRead_ = false;
}

const StripSet& TvlStrips::Doubled() const {
  if (made_ && !doubledRead_) {
    doubledRead_ = true;
    try {
      MakeDoubledStrips(loadDoubledBitmap, doubled_, marksWhenDrawn_);
    } catch (const std::bad_alloc&) {
      doubled_ = StripSet();
    } catch (const ResourceError&) {
      doubled_ = StripSet();
    }
  }
  return doubled_;
}

int TvlStrips::ScaleFor(double devicePixelRatio) const {
  if (devicePixelRatio < 1.5 || boardStrip == nullptr)
    return 1;
  const StripSet& doubled = Doubled();
  if (doubled.boardStrip == nullptr)
    return 1;
  const bool twiceTheCell = doubled.boardStrip->cellWidth == 2 * boardStrip->cellWidth &&
                            doubled.boardStrip->cellHeight == 2 * boardStrip->cellHeight;
  return twiceTheCell ? 2 : 1;
}
