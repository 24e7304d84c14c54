// What the sound engine says when nothing sounds, apart from the synthesizer so that tools that
// only report a problem link nothing of it.
#include "audio/synth.h"

namespace audio {

const char* Describe(Problem problem) {
  switch (problem) {
    case Problem::kNone:
      return "no problem";
    case Problem::kNoSoundFont:
      return "no General MIDI soundfont found";
    case Problem::kBadSoundFont:
      return "the soundfont cannot be read";
    case Problem::kNoAudioDevice:
      return "no audio device or sound server";
    case Problem::kBusy:
      return "the audio output does not keep up";
  }
  return "unknown problem";
}

}  // namespace audio
