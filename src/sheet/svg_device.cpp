#include "sheet/svg_device.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Beside the running program (the build's layout), where an installed program's module goes, then
// where this build made it (tests run from other folders).
std::vector<std::string> ModuleCandidates() {
  std::vector<std::string> candidates;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back((program.parent_path() / TAVLO_SVG_MODULE_NAME).string());
    candidates.push_back((program.parent_path() / TAVLO_SVG_MODULE_INSTALLED).string());
  }
  candidates.emplace_back(TAVLO_SVG_MODULE_BUILT);
  return candidates;
}

// The module is loaded once and never closed: the devices it makes are deleted through it.
MakeSvgDevice FindEntry() {
  static void* module = nullptr;
  if (module == nullptr) {
    for (const std::string& path : ModuleCandidates()) {
      std::error_code error;
      if (!std::filesystem::is_regular_file(path, error))
        continue;
      module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module != nullptr)
        break;
    }
  }
  return module != nullptr ? reinterpret_cast<MakeSvgDevice>(dlsym(module, kSvgDeviceEntry))
                           : nullptr;
}

}  // namespace

std::unique_ptr<QPaintDevice> LoadSvgDevice(const SvgDeviceSettings& settings) {
  const MakeSvgDevice make = FindEntry();
  return std::unique_ptr<QPaintDevice>(make != nullptr ? make(&settings) : nullptr);
}
