#pragma once
// Live playback. The soundfont loads and the audio driver starts at the first play, never
// before. A play is handed to the audio thread through a queue, whole, and starts at the next
// buffer the driver asks for; the audio thread sees nothing but the notes. With no soundfont,
// no audio device or a driver that fails, a play sounds nothing and says why, at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/synth.h"
#include "model/sound/note_events.h"

typedef struct _fluid_audio_driver_t fluid_audio_driver_t;  // NOLINT(bugprone-reserved-identifier)

namespace audio {

class PlayQueue;
class Performer;

// One of the synthesizer's audio drivers ("pulseaudio", "alsa", ...) and its device ("" for
// the driver's own default).
struct DriverChoice {
  std::string name;
  std::string device;
};

// Frames per driver period and the number of periods: 3 x 256 frames, 17.4 ms at 44.1 kHz.
inline constexpr int kPeriodFrames = 256;
inline constexpr int kPeriods = 3;

struct PlayerOptions {
  std::string soundFont;  // empty: the system's default, then known places
  // Tried in order. PulseAudio serves PipeWire desktops too; ALSA's default device is next. JACK
  // is left out: with no server running, its client may start one and keep the caller waiting.
  std::vector<DriverChoice> drivers = {{"pulseaudio", ""}, {"alsa", ""}};
  // No driver at all: the caller takes the samples with Pull, as a driver would (benchmarks).
  bool pull = false;
};

class SoundPlayer {
 public:
  explicit SoundPlayer(PlayerOptions options = {});
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays the notes with a General MIDI program, cutting short what still sounds. Call it from
  // one thread. The first play loads the soundfont and starts the driver; when that fails,
  // that play and every later one returns the same problem without trying again.
  Problem Play(int program, std::span<const sound::NoteEvent> notes);

  // The next `frames` samples, as a driver would take them; only with PlayerOptions::pull.
  void Pull(float* left, float* right, int frames);

  // The audio driver's buffer in milliseconds; 0 while no driver runs.
  double DriverBufferMs() const;
  // The driver that started, empty while none did.
  const std::string& driverName() const { return driverName_; }
  // Frames handed to the driver (or pulled) so far; any thread may ask.
  std::uint64_t FramesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }

 private:
  Problem Start(int program);
  bool StartDriver();
  static int Callback(void* data, int frames, int nfx, float* fx[], int nout, float* out[]);
  void Render(float* left, float* right, int frames);

  PlayerOptions options_;
  bool started_ = false;
  Problem problem_ = Problem::kNone;
  std::unique_ptr<Synth> synth_;
  std::unique_ptr<Performer> performer_;  // the audio thread's once the driver runs
  std::unique_ptr<PlayQueue> queue_;
  fluid_audio_driver_t* driver_ = nullptr;
  std::string driverName_;
  std::atomic<std::uint64_t> framesRendered_{0};
};

}  // namespace audio
