#include "audio/soundfont.h"

#include <fluidsynth.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace audio {

namespace {

// The synthesizer's compiled-in default, which distributions set to the system's choice.
std::string SynthDefault() {
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr)
    return {};
  char* value = nullptr;
  std::string path;
  if (fluid_settings_dupstr(settings, "synth.default-soundfont", &value) == FLUID_OK &&
      value != nullptr)
    path = value;
  fluid_free(value);
  delete_fluid_settings(settings);
  return path;
}

bool IsReadableFile(const std::string& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error))
    return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    return false;
  std::fclose(file);
  return true;
}

}  // namespace

std::vector<std::string> SoundFontCandidates() {
  // Debian's default-GM.sf2 alternative is the one every General MIDI soundfont package sets;
  // the synthesizer's own default may name the .sf3 alternative, which not all of them do.
  std::vector<std::string> candidates = {"/usr/share/sounds/sf2/default-GM.sf2"};
  if (std::string fromSynth = SynthDefault(); !fromSynth.empty())
    candidates.push_back(std::move(fromSynth));
  for (const char* path : {
           "/usr/share/sounds/sf3/default-GM.sf3",
           "/usr/share/sounds/sf2/FluidR3_GM.sf2",
           "/usr/share/sounds/sf3/FluidR3_GM.sf3",
           "/usr/share/soundfonts/FluidR3_GM.sf2",
           "/usr/share/soundfonts/default.sf2",
           kSmallSoundFont,
       })
    candidates.emplace_back(path);
  return candidates;
}

std::string FindSoundFont() {
  for (const std::string& path : SoundFontCandidates()) {
    if (IsReadableFile(path))
      return path;
  }
  return {};
}

}  // namespace audio
