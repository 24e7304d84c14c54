#pragma once
// PNG files of opaque pictures, written for speed.
#include <QImage>
#include <QString>

// How the rows of a PNG file are stored.
enum class PngRows {
  // Every row filtered by the row above it, which turns the board's repeated rows into zeros,
  // compressed in one quick pass (chart/deflate_writer.h): quick to write.
  kUpFiltered,
  // No filter, compressed at zlib's best level: quick to read, for files written once and read
  // at every start.
  kUnfiltered,
};

// Writes `picture` as an 8-bit RGB PNG file. The same picture always gives the same bytes.
// False when the file cannot be written.
bool WritePngFile(const QImage& picture, const QString& path, PngRows rows = PngRows::kUpFiltered);
