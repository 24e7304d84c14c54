#pragma once
// Plays note events on the synthesizer at their sample, for whoever renders: the offline
// renderer, or the audio driver's thread. It allocates nothing and takes no lock once built, so
// the audio thread can run it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/synth.h"
#include "model/sound/note_events.h"

namespace audio {

// The most notes one play sounds: a twelve-string shape, or twelve chord tones, with room over.
inline constexpr int kMaxPlayNotes = 24;

// One play command, handed to the audio thread whole so that its notes keep their timing.
struct PlayBatch {
  int program = 0;  // General MIDI, 1 to 128; 0 keeps the instrument
  int count = 0;
  std::array<sound::NoteEvent, kMaxPlayNotes> notes{};
};

// A play of the given notes (those beyond kMaxPlayNotes are left out).
PlayBatch MakePlay(int program, std::span<const sound::NoteEvent> notes);

class Performer {
 public:
  explicit Performer(Synth& synth) : synth_(synth) {}

  // Starts a play at the next sample rendered: the notes still to come from an earlier play
  // are dropped and the sounding ones let go.
  void Start(const PlayBatch& play);
  // The next `frames` samples, each note starting and ending on its own sample.
  void Render(float* left, float* right, int frames);
  // Nothing left to start or let go.
  bool Idle() const { return next_ == count_; }

 private:
  struct Step {
    std::int64_t at;  // sample
    int note;
    bool on;
  };
  void ApplyDue(std::int64_t now);

  Synth& synth_;
  std::int64_t clock_ = 0;                                    // samples rendered so far
  std::array<Step, std::size_t{2} * kMaxPlayNotes> steps_{};  // a start and an end per note
  int count_ = 0;
  int next_ = 0;
};

}  // namespace audio
