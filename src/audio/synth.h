#pragma once
// The synthesizer: FluidSynth with a General MIDI soundfont, one instrument at a time on one
// channel. Whoever renders owns it: the offline renderer, or the audio driver's thread.
#include <memory>
#include <string>

// FluidSynth's own declarations, so that users of the synthesizer need not include its headers.
typedef struct _fluid_hashtable_t fluid_settings_t;  // NOLINT(bugprone-reserved-identifier)
typedef struct _fluid_synth_t fluid_synth_t;         // NOLINT(bugprone-reserved-identifier)

namespace audio {

inline constexpr int kSampleRate = 44100;

// Why nothing sounds.
enum class Problem {
  kNone,
  kNoSoundFont,    // no General MIDI soundfont on the system, or the named one is missing
  kBadSoundFont,   // the soundfont is there but the synthesizer cannot read it
  kNoAudioDevice,  // no sound server or device, or every audio driver failed
  kBusy,           // the audio thread has not taken the plays already handed over
};

// One line in English, for tools and logs; the program shows its own texts.
const char* Describe(Problem problem);

class Synth {
 public:
  // Loads the soundfont (`soundFont` empty: the one the system names, then known places). Only
  // the presets are read; an instrument's samples are read when it is chosen.
  static std::unique_ptr<Synth> Open(const std::string& soundFont, Problem& problem);
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // General MIDI program, 1 to 128; others are ignored.
  void SetProgram(int program);
  int program() const { return program_; }
  void NoteOn(int note);
  void NoteOff(int note);
  // Lets every sounding note go; they fade as a released key does.
  void ReleaseAll();
  // The next `frames` samples of both channels, replacing what the buffers held.
  void Render(float* left, float* right, int frames);

  fluid_settings_t* settings() const { return settings_; }
  const std::string& soundFont() const { return soundFont_; }

 private:
  Synth() = default;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::string soundFont_;
  int program_ = 0;
};

}  // namespace audio
