#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "audio/live_player.h"

namespace audio {
namespace {

// Beside the running program (the build's layout), where an installed program's module goes, then
// where this build made it (tests run from other folders).
std::vector<std::string> ModuleCandidates() {
  std::vector<std::string> candidates;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back((program.parent_path() / TAVLO_PLAYER_MODULE_NAME).string());
    candidates.push_back((program.parent_path() / TAVLO_PLAYER_MODULE_INSTALLED).string());
  }
  candidates.emplace_back(TAVLO_PLAYER_MODULE_BUILT);
  return candidates;
}

}  // namespace

std::unique_ptr<LivePlayer> LoadLivePlayer(const PlayerOptions& options, std::string& error) {
  error = "no player module";
  for (const std::string& path : ModuleCandidates()) {
    if (!std::filesystem::is_regular_file(path))
      continue;
    // Never closed: the player made from it lives until the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = dlerror();
      continue;
    }
    auto make = reinterpret_cast<MakeLivePlayer>(dlsym(module, kLivePlayerEntry));
    if (make == nullptr) {
      error = path + ": no entry point";
      continue;
    }
    return std::unique_ptr<LivePlayer>(make(&options));
  }
  return nullptr;
}

}  // namespace audio
