#pragma once
// Rendering without an audio device: the samples a play sounds, for files and tests.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/synth.h"
#include "model/sound/note_events.h"

namespace audio {

// After the last key is let go the sound fades for this long before a rendering ends.
inline constexpr int kReleaseTailMs = 1000;

struct Rendering {
  Problem problem = Problem::kNone;
  std::vector<float> left;  // at kSampleRate, full scale +-1
  std::vector<float> right;
};

// The play as the program sounds it, from its first note to the end of the fade: a fresh
// synthesizer each time, so the same input always gives the same samples.
Rendering RenderOffline(int program, std::span<const sound::NoteEvent> notes,
                        const std::string& soundFont = {});

// Both channels interleaved as 16-bit PCM, clipped at full scale.
std::vector<std::int16_t> ToPcm16(const Rendering& rendering);

// A 16-bit PCM stereo WAV file at kSampleRate; false when the file cannot be written (what was
// written is removed).
bool WriteWav(const std::string& path, const Rendering& rendering);

}  // namespace audio
