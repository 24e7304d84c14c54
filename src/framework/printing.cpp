#include "framework/printing.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace printing {
namespace {

// Beside the running program (the build's layout), where an installed program's module goes, then
// where this build made it (tests run from other folders).
std::vector<std::string> ModuleCandidates() {
  std::vector<std::string> candidates;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back((program.parent_path() / TAVLO_PRINT_MODULE_NAME).string());
    candidates.push_back((program.parent_path() / TAVLO_PRINT_MODULE_INSTALLED).string());
  }
  candidates.emplace_back(TAVLO_PRINT_MODULE_BUILT);
  return candidates;
}

PrintSupport* LoadModule() {
  for (const std::string& path : ModuleCandidates()) {
    if (!std::filesystem::is_regular_file(path))
      continue;
    // Never closed: its printers and dialogs may live until the program ends.
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      auto entry = reinterpret_cast<PrintSupportEntry>(dlsym(module, kPrintSupportEntry));
      return entry != nullptr ? entry() : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

PrintSupport* LoadPrintSupport() {
  static PrintSupport* const support = LoadModule();
  return support;
}

}  // namespace printing
