#pragma once
// Where the General MIDI soundfont is. First the one the system names as its default: Debian
// points /usr/share/sounds/sf2/default-GM.sf2 through its alternatives at the best soundfont
// installed, so fluid-soundfont-gm wins over timgm6mb-soundfont when both are there, and
// `update-alternatives --config default-GM.sf2` chooses another; then the synthesizer's own
// default; then the places distributions install the common ones.
#include <string>
#include <vector>

namespace audio {

// The small soundfont that the build installs for tests.
inline constexpr char kSmallSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Every place looked at, in order.
std::vector<std::string> SoundFontCandidates();

// The first candidate that is a readable file; empty when none is.
std::string FindSoundFont();

}  // namespace audio
