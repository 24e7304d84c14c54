#include "audio/live_player.h"
#include "base/module_file.h"

namespace audio {
namespace {

// The module's entry point `name`, the module being loaded once and never closed: what it makes
// lives until the program ends.
void* FindEntry(const char* name, std::string& error) {
  static std::string loadError;
  static void* const module =
      modules::OpenModule(TAVLO_PLAYER_MODULE_NAME, TAVLO_PLAYER_MODULE_BUILT, loadError);
  if (module == nullptr) {
    error = loadError;
    return nullptr;
  }
  return modules::EntryPoint(module, name, error);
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
