// The player module: a SoundPlayer behind the LivePlayer interface, for the program to load.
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
