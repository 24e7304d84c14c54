#include "audio/synth.h"

#include <fluidsynth.h>

#include <cstdio>
#include <mutex>

#include "audio/soundfont.h"
#include "model/sound/note_events.h"

namespace audio {

namespace {

constexpr int kChannel = 0;
constexpr int kVelocity = 100;
constexpr double kGain = 0.6;

// The synthesizer reports on stderr by default; its failures reach the caller as a Problem.
void QuietLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

std::unique_ptr<Synth> Synth::Open(const std::string& soundFont, Problem& problem) {
  QuietLogs();
  const std::string path = soundFont.empty() ? FindSoundFont() : soundFont;
  if (path.empty()) {
    problem = Problem::kNoSoundFont;
    return nullptr;
  }
  std::unique_ptr<Synth> synth(new Synth);
  synth->soundFont_ = path;
  synth->settings_ = new_fluid_settings();
  if (synth->settings_ == nullptr) {
    problem = Problem::kBadSoundFont;
    return nullptr;
  }
  fluid_settings_setnum(synth->settings_, "synth.sample-rate", kSampleRate);
  // Only the chosen instrument's samples are read, so even a large soundfont opens at once.
  fluid_settings_setint(synth->settings_, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(synth->settings_, "synth.lock-memory", 0);
  // Three times the synthesizer's default: a six-string block chord peaks 4 to 10 dB below full
  // scale, depending on the instrument.
  fluid_settings_setnum(synth->settings_, "synth.gain", kGain);
  synth->synth_ = new_fluid_synth(synth->settings_);
  if (synth->synth_ == nullptr) {
    problem = Problem::kBadSoundFont;
    return nullptr;
  }
  if (fluid_synth_sfload(synth->synth_, path.c_str(), 1) == FLUID_FAILED) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    problem = file == nullptr ? Problem::kNoSoundFont : Problem::kBadSoundFont;
    if (file != nullptr)
      std::fclose(file);
    return nullptr;
  }
  problem = Problem::kNone;
  return synth;
}

Synth::~Synth() {
  if (synth_ != nullptr)
    delete_fluid_synth(synth_);
  if (settings_ != nullptr)
    delete_fluid_settings(settings_);
}

void Synth::SetProgram(int program) {
  if (!sound::IsProgram(program) || program == program_)
    return;
  fluid_synth_program_change(synth_, kChannel, program - sound::kFirstProgram);
  program_ = program;
}

void Synth::NoteOn(int note) {
  fluid_synth_noteon(synth_, kChannel, note, kVelocity);
}

void Synth::NoteOff(int note) {
  fluid_synth_noteoff(synth_, kChannel, note);
}

void Synth::ReleaseAll() {
  fluid_synth_all_notes_off(synth_, kChannel);
}

void Synth::Render(float* left, float* right, int frames) {
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

}  // namespace audio
