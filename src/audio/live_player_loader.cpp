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

// The module's entry point `name`, the module being loaded once and never closed: what it makes
// lives until the program ends.
void* FindEntry(const char* name, std::string& error) {
  static void* module = nullptr;
  static std::string loadError = "no player module";
  if (module == nullptr) {
    for (const std::string& path : ModuleCandidates()) {
      if (!std::filesystem::is_regular_file(path))
        continue;
      module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module != nullptr)
        break;
      loadError = dlerror();
    }
  }
  if (module == nullptr) {
    error = loadError;
    return nullptr;
  }
  void* entry = dlsym(module, name);
  if (entry == nullptr)
    error = std::string("the player module has no entry point ") + name;
  return entry;
}

}  // namespace

std::unique_ptr<LivePlayer> LoadLivePlayer(const PlayerOptions& options, std::string& error) {
  auto make = reinterpret_cast<MakeLivePlayer>(FindEntry(kLivePlayerEntry, error));
  if (make == nullptr)
    return nullptr;
  return std::unique_ptr<LivePlayer>(make(&options));
}

std::optional<Rendering> RenderThroughModule(int program, std::span<const sound::NoteEvent> notes,
                                             std::string& error) {
  auto render = reinterpret_cast<RenderOfflineEntry>(FindEntry(kOfflineRenderEntry, error));
  if (render == nullptr)
    return std::nullopt;
  Rendering rendering;
  render(program, notes.data(), notes.size(), &rendering);
  return rendering;
}

}  // namespace audio
