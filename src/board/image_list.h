#pragma once
// An image list: a strip of equal cells, transparent where the mask colour was, drawn by index.
// The strip is an image rather than a pixmap, so that a tool drawing a picture of the board needs
// no GUI application; on every raster device the two draw the same pixels.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>

// Image list flags.
inline constexpr unsigned ILC_MASK = 0x0001;
inline constexpr unsigned ILC_COLOR8 = 0x0008;

class CImageList {
 public:
  CImageList() = default;
  virtual ~CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // An empty list of cells of cx x cy pixels. The counts only reserve room, as a hint.
  bool Create(int cx, int cy, unsigned flags, int initial, int grow);
  // Cuts `bitmap` from the left into as many whole cells as fit and appends them; pixels of
  // exactly `mask` become transparent. Returns the index of the first new cell, or -1.
  int AddMasked(const QImage& bitmap, QColor mask);
  // Lets go of the pixels of the cells added so far, keeping their count and size, until a cell
  // is next drawn: `reread` then gives the bitmap they were cut from again, to be masked with
  // `mask` as before. For a list of one AddMasked whose cells are not all drawn in every run.
  // Should the bitmap not come again, the cells draw nothing.
  void ReadPixelsWhenDrawn(std::function<QImage()> reread, QColor mask);
  // Draws cell `index` with its top-left corner at `topLeft`; an index outside the list draws
  // nothing.
  void Draw(QPainter& painter, int index, QPoint topLeft) const;
  int GetImageCount() const { return count_; }
  // Changes whenever the list's images change, and differs between lists: a key for pictures
  // composed from it.
  std::uint64_t generation() const { return generation_; }
  QSize cellSize() const { return cell_; }
  bool IsCreated() const { return created_; }

 private:
  void ReadDeferredPixels() const;

  // Read again by the first draw after ReadPixelsWhenDrawn, which is const.
  mutable QImage strip_;
  mutable std::function<QImage()> reread_;
  QColor rereadMask_;
  QSize cell_;
  int count_ = 0;
  bool created_ = false;
  bool opaque_ = true;  // no cell has a transparent pixel
  std::uint64_t generation_ = 0;
  void Touch();
};
