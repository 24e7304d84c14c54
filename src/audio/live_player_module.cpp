// The player module: a SoundPlayer behind the LivePlayer interface, for the program to load, and
// the offline renderer, for tavlo-chart.
#include "audio/live_player.h"

namespace {

class ModulePlayer final : public audio::LivePlayer {
 public:
  explicit ModulePlayer(const audio::PlayerOptions& options) : player_(options) {}
  audio::Problem Play(int program, std::span<const sound::NoteEvent> notes) override {
    return player_.Play(program, notes);
  }
  std::uint64_t FramesRendered() const override { return player_.FramesRendered(); }
  std::string DriverName() const override { return player_.driverName(); }

 private:
  audio::SoundPlayer player_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) audio::LivePlayer* tavlo_make_live_player(
    const audio::PlayerOptions* options) {
  return new ModulePlayer(*options);
}

extern "C" __attribute__((visibility("default"))) void tavlo_render_offline(
    int program, const sound::NoteEvent* notes, std::size_t count, audio::Rendering* rendering) {
  *rendering = audio::RenderOffline(program, std::span<const sound::NoteEvent>(notes, count));
}
