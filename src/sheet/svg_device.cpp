#include "sheet/svg_device.h"

#include <string>

#include "base/module_file.h"

namespace {

// The module is loaded once and never closed: the devices it makes are deleted through it.
MakeSvgDevice FindEntry() {
  std::string error;
  static void* const module =
      modules::OpenModule(TAVLO_SVG_MODULE_NAME, TAVLO_SVG_MODULE_BUILT, error);
  return reinterpret_cast<MakeSvgDevice>(modules::EntryPoint(module, kSvgDeviceEntry, error));
}

}  // namespace

std::unique_ptr<QPaintDevice> LoadSvgDevice(const SvgDeviceSettings& settings) {
  const MakeSvgDevice make = FindEntry();
  return std::unique_ptr<QPaintDevice>(make != nullptr ? make(&settings) : nullptr);
}
