#include "audio/player.h"

#include <fluidsynth.h>

#include <utility>

#include "audio/performer.h"
#include "audio/play_queue.h"

namespace audio {

SoundPlayer::SoundPlayer(PlayerOptions options) : options_(std::move(options)) {}

SoundPlayer::~SoundPlayer() {
  // The driver goes first: it stops the audio thread before what that thread uses goes away.
  if (driver_ != nullptr)
    delete_fluid_audio_driver(driver_);
}

Problem SoundPlayer::Play(int program, std::span<const sound::NoteEvent> notes) {
  if (!started_)
    problem_ = Start(program);
  if (problem_ != Problem::kNone)
    return problem_;
  return queue_->Push(MakePlay(program, notes)) ? Problem::kNone : Problem::kBusy;
}

Problem SoundPlayer::Start(int program) {
  started_ = true;
  Problem problem = Problem::kNone;
  synth_ = Synth::Open(options_.soundFont, problem);
  if (!synth_)
    return problem;
  // Chosen before the audio thread exists, so the first play reads no samples on that thread.
  synth_->SetProgram(program);
  performer_ = std::make_unique<Performer>(*synth_);
  queue_ = std::make_unique<PlayQueue>();
  if (options_.pull || StartDriver())
    return Problem::kNone;
  // Nothing will sound for the rest of the run: the soundfont need not stay in memory.
  queue_.reset();
  performer_.reset();
  synth_.reset();
  return Problem::kNoAudioDevice;
}

bool SoundPlayer::StartDriver() {
  fluid_settings_t* settings = synth_->settings();
  fluid_settings_setint(settings, "audio.period-size", kPeriodFrames);
  fluid_settings_setint(settings, "audio.periods", kPeriods);
  fluid_settings_setstr(settings, "audio.sample-format", "float");
  for (const DriverChoice& choice : options_.drivers) {
    if (fluid_settings_setstr(settings, "audio.driver", choice.name.c_str()) != FLUID_OK)
      continue;
    if (!choice.device.empty()) {
      const std::string key = "audio." + choice.name + ".device";
      if (fluid_settings_setstr(settings, key.c_str(), choice.device.c_str()) != FLUID_OK)
        continue;
    }
    driver_ = new_fluid_audio_driver2(settings, &SoundPlayer::Callback, this);
    if (driver_ != nullptr) {
      driverName_ = choice.name;
      return true;
    }
  }
  return false;
}

int SoundPlayer::Callback(void* data, int frames, int /*nfx*/, float* /*fx*/[], int nout,
                          float* out[]) {
  if (nout < 2)
    return FLUID_FAILED;
  static_cast<SoundPlayer*>(data)->Render(out[0], out[1], frames);
  return FLUID_OK;
}

// The audio thread: the plays handed over since the last buffer, then the samples.
void SoundPlayer::Render(float* left, float* right, int frames) {
  PlayBatch play;
  while (queue_->Pop(play))
    performer_->Start(play);
  performer_->Render(left, right, frames);
  framesRendered_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void SoundPlayer::Pull(float* left, float* right, int frames) {
  if (options_.pull && performer_)
    Render(left, right, frames);
}

double SoundPlayer::DriverBufferMs() const {
  if (driver_ == nullptr)
    return 0;
  int periodFrames = 0;
  int periods = 0;
  fluid_settings_getint(synth_->settings(), "audio.period-size", &periodFrames);
  fluid_settings_getint(synth_->settings(), "audio.periods", &periods);
  return 1000.0 * periodFrames * periods / kSampleRate;
}

}  // namespace audio
