#pragma once
// The live player as the program holds it. The synthesizer and its audio drivers pull in dozens
// of libraries, which would lengthen every start of the program; so the player comes from a
// module of its own, loaded at the first play. The program itself links nothing of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "audio/offline.h"
#include "audio/player.h"
#include "model/sound/note_events.h"

namespace audio {

class LivePlayer {
 public:
  LivePlayer() = default;
  virtual ~LivePlayer() = default;
  LivePlayer(const LivePlayer&) = delete;
  LivePlayer& operator=(const LivePlayer&) = delete;

  // As SoundPlayer::Play: the first play loads the soundfont and starts the driver.
  virtual Problem Play(int program, std::span<const sound::NoteEvent> notes) = 0;
  // Frames the driver has taken so far; any thread may ask.
  virtual std::uint64_t FramesRendered() const = 0;
  // The driver that started, empty while none did.
  virtual std::string DriverName() const = 0;
};

// The module's one entry point, looked up by this name.
inline constexpr char kLivePlayerEntry[] = "tavlo_make_live_player";
using MakeLivePlayer = LivePlayer* (*)(const PlayerOptions* options);

// Loads the player module (beside the running program, in lib/tavlo of an installed one, then
// where the build put it) and makes a
// player with `options`. Null when the module cannot be loaded; `error` then says why, in English.
std::unique_ptr<LivePlayer> LoadLivePlayer(const PlayerOptions& options, std::string& error);

// The module's offline renderer, for tools that write what a play sounds without linking the
// synthesizer themselves: RenderOffline with the system's soundfont.
inline constexpr char kOfflineRenderEntry[] = "tavlo_render_offline";
using RenderOfflineEntry = void (*)(int program, const sound::NoteEvent* notes, std::size_t count,
                                    Rendering* rendering);

// RenderOffline through the module. Nothing when the module cannot be loaded; `error` then says
// why, in English.
std::optional<Rendering> RenderThroughModule(int program, std::span<const sound::NoteEvent> notes,
                                             std::string& error);

}  // namespace audio
