#include "base/module_file.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace modules {
namespace {

std::vector<std::filesystem::path> Places(const char* fileName, const char* builtPath) {
  std::vector<std::filesystem::path> places;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    places.push_back(program.parent_path() / fileName);
    places.push_back(program.parent_path() / TAVLO_INSTALLED_MODULE_DIR / fileName);
  }
  places.emplace_back(builtPath);
  return places;
}

}  // namespace

void* OpenModule(const char* fileName, const char* builtPath, std::string& error) {
  error = std::string("no module ") + fileName;
  for (const std::filesystem::path& place : Places(fileName, builtPath)) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(place, missing))
      continue;
    if (void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL))
      return module;
    error = dlerror();
  }
  return nullptr;
}

void* EntryPoint(void* module, const char* name, std::string& error) {
  void* entry = module != nullptr ? dlsym(module, name) : nullptr;
  if (module != nullptr && entry == nullptr)
    error = std::string("the module has no entry point ") + name;
  return entry;
}

}  // namespace modules
