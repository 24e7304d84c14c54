#pragma once
// The pixels of the strip bitmaps, built into tavlo-chart from the same PNG files as the
// program's resources (tools/strip-pixels decodes them with the program's reader at build time),
// so that a chart draws its board without reading and inflating them.
#include <QImage>
#include <cstdint>
#include <span>

struct StripPixels {
  unsigned id;  // the bitmap's resource id
  int width;
  int height;
  const std::uint32_t* pixels;  // opaque 32-bit pixels, row after row
};

// Every bitmap built in; written at build time.
std::span<const StripPixels> BuiltInStripPixels();

// The bitmap of resource id `id` over its built-in pixels, read-only, or a null image when it is
// not built in.
QImage BuiltInStripBitmap(unsigned id);
