#pragma once
// The image strips that every picture of the fretboard is drawn from: long bitmaps cut into
// cells of equal size and drawn by cell index. The board strip holds the fret cells, the tuning
// labels and the fret numbers; the three mark strips hold the marks of point modes 0, 1 and 2.
// The strips are made once at start-up and shared, read only, by every view. The same strips
// drawn at twice the size serve screens with twice the pixel density.
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

#include "board/image_list.h"

class ImageStrip : public CImageList {
 public:
  ~ImageStrip() override;

  std::int32_t cellWidth = 0;
  std::int32_t cellHeight = 0;
};

// A bitmap resource that exists but cannot be used, raised while the strips are made.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Board cells, as the view picks them.
namespace board_cell {
inline constexpr int kPlainFret = 0;
inline constexpr int kInlayFret = 1;         // positions 3, 5, 7 and 9 of each octave
inline constexpr int kOctaveFret = 2;        // positions 12 and 24
inline constexpr int kNut = 3;               // position 0, the open string
inline constexpr int kFirstTuning = 4;       // labels of C to B
inline constexpr int kFirstFretNumber = 16;  // fret numbers 1 to 24
}  // namespace board_cell

inline constexpr int kMarkStripCount = 3;  // one per point mode
// The point mode of note names, whose strip a shown shape also draws from.
inline constexpr int kNoteNameMode = 2;
inline constexpr int kMarkCells = 24;

// The board strip and the three mark strips of one picture scale.
struct StripSet {
  std::unique_ptr<ImageStrip> boardStrip;
  std::array<std::unique_ptr<ImageStrip>, kMarkStripCount> markStrips;
};

class TvlStrips : public StripSet {
 public:
  // Gives the bitmap of a resource id, a null image when there is none. It may throw
  // std::bad_alloc or ResourceError.
  using BitmapLoader = std::function<QImage(unsigned id)>;

  // Where the bitmaps come from: the program's resources unless a test supplies its own.
  BitmapLoader loadBitmap = LoadResourceBitmap;
  BitmapLoader loadDoubledBitmap = LoadDoubledResourceBitmap;
  // How the user hears of a failure, by the string id of its message: the program shows it in a
  // message box, the chart tool writes it to stderr. Nobody is told when it is empty.
  std::function<void(unsigned messageId)> tellUser;

  // Makes the four strips in order. False when one of the four bitmaps is missing (the strips
  // made before it stay, no message) or when memory or a resource failed (all strips are
  // released and the user is told through tellUser). Every bitmap is read and checked here; a
  // mark strip keeps its pixels only from its first draw on, when its bitmap is read again.
  bool CreateImageStrips();
  // As CreateImageStrips, but of the mark strips only those of the point modes in `pointModes`,
  // for a tool that draws one picture and so reads no bitmap it does not draw. The other mark
  // strips stay empty: a scene in their point mode draws no marks. The strips made keep their
  // pixels.
  bool CreateImageStrips(std::span<const int> pointModes);
  // Releases every strip there is; empty slots are skipped, so it may run at any time.
  void DestroyImageStrips();

  // The scale of the strips that suit a device of this pixel ratio: 2 from 1.5 up when the
  // doubled strips can be used, else 1.
  int ScaleFor(double devicePixelRatio) const;
  const StripSet& StripsAt(int scale) const { return scale == 2 ? Doubled() : *this; }

  // The same four strips at twice the size, every cell twice as wide and high, for screens of
  // 1.5 device pixels per pixel and more. Used only when all four are there and their board
  // cells are exactly twice the size of the board strip's; otherwise such screens enlarge the
  // strips above. They are read when first asked for, once the four strips are made, so that a
  // screen of ordinary density never reads their bitmaps. A missing doubled bitmap, or memory or
  // a resource failing while they are made, leaves them empty and is no failure.
  const StripSet& Doubled() const;

  static QImage LoadResourceBitmap(unsigned id);
  // The bitmap of a resource id drawn at twice the size; a null image when there is none.
  static QImage LoadDoubledResourceBitmap(unsigned id);

 private:
  bool Make(std::span<const int> pointModes, bool marksWhenDrawn);

  bool made_ = false;            // all four strips are there
  bool marksWhenDrawn_ = false;  // the mark strips, doubled ones too, keep pixels once drawn
  mutable bool doubledRead_ = false;
  mutable StripSet doubled_;
};
