#pragma once
// PNG files of opaque pictures, written for speed.
#include <QImage>
#include <QString>

// Writes `picture` as an 8-bit RGB PNG file: every row filtered by the row above it, which
// turns the board's repeated rows into zeros, and compressed at zlib's fastest level. The same
// picture always gives the same bytes. False when the file cannot be written.
bool WritePngFile(const QImage& picture, const QString& path);
