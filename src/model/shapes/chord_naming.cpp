#include "model/shapes/chord_naming.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace shapes {

namespace {

constexpr int kMinBassStrings = 5;

int PitchClass(int value) {
  return ((value % 12) + 12) % 12;
}

std::string RootText(int pitch) {
  return std::string(RootNames[static_cast<std::size_t>(pitch)]);
}

}  // namespace

FretNames NameFrets(const Frets& frets, const MaterialRecord& material,
                    const ChordLibrary& library) {
  FretNames result;
  const int strings = std::clamp(static_cast<int>(material.stringCount), 1, kMaxStrings);
  int bass = -1;
  for (int string = strings - 1; string >= 0; --string) {
    const int fret = frets[static_cast<std::size_t>(string)];
    if (fret < 0)
      continue;
    const int pitch = PitchClass(material.tuning[static_cast<std::size_t>(string)] + fret);
    result.sounding |= static_cast<PitchClassSet>(1u << pitch);
    if (bass < 0)
      bass = pitch;
  }
  if (result.sounding == 0)
    return result;
  if (strings < kMinBassStrings)
    bass = -1;
  for (std::size_t index = 0; index < library.size() && library[index].name[0] != '\0'; ++index) {
    const IntervalSet intervals = FoldIntervals(library[index].degree);
    for (int root = 0; root < 12; ++root) {
      if (TonesOf(root, intervals) != result.sounding)
        continue;
      ChordName name;
      name.root = root;
      name.chordIndex = static_cast<int>(index);
      name.bass = bass >= 0 && bass != root ? bass : -1;
      name.text = RootText(root) + std::string(NameOf(library[index]));
      if (name.bass >= 0)
        name.text += '/' + RootText(name.bass);
      result.names.push_back(std::move(name));
    }
  }
  // Root in the bass first; the library and root order of the loops is kept within each group.
  std::stable_sort(
      result.names.begin(), result.names.end(),
      [](const ChordName& a, const ChordName& b) { return a.bass < 0 && b.bass >= 0; });
  return result;
}

std::string PitchClassText(PitchClassSet pitches) {
  std::string text;
  for (int pitch = 0; pitch < 12; ++pitch) {
    if (!(pitches >> pitch & 1))
      continue;
    if (!text.empty())
      text += ' ';
    text += RootText(pitch);
  }
  return text;
}

}  // namespace shapes
