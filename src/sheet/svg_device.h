#pragma once
// Qt's SVG writer, from a module of its own (tavlo_sheet_svg.so) loaded at the first SVG file:
// linked into the program or tavlo-chart, Qt Svg would be loaded at every start of either.
#include <QIODevice>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

struct SvgDeviceSettings {
  QIODevice* out = nullptr;
  QSize size;  // in pixels, which is also the view box
  int resolution = 96;
  QString title;
};

// The module's one entry point, looked up by this name.
inline constexpr char kSvgDeviceEntry[] = "tavlo_make_svg_device";
using MakeSvgDevice = QPaintDevice* (*)(const SvgDeviceSettings* settings);

// An SVG writer into `settings.out`, from the module beside the running program, in lib/tavlo of
// an installed one, or where the build put it. Null when the module cannot be loaded.
std::unique_ptr<QPaintDevice> LoadSvgDevice(const SvgDeviceSettings& settings);
