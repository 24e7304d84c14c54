#pragma once
// Instruments: the fretboard every chord window draws. Presets are the sections of the material
// file, one per instrument, named by the instrument's name; the program only reads that file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/sound/note_events.h"

inline constexpr int kMaxStrings = 12;
inline constexpr int kMaxFrets = 24;

struct MaterialRecord {
  std::int32_t stringCount = 6;
  std::int32_t fretCount = 24;
  // Pitch class (0 = C) of open string i + 1, string 1 being the highest. All twelve are kept,
  // whatever the string count, so strings come back tuned when the count is raised again.
  std::array<std::int32_t, kMaxStrings> tuning = {4, 11, 7, 2, 9, 4, 11, 7, 2, 9, 4, 11};
  std::string name = "6th GUITER";
  // The General MIDI program (1 to 128) the instrument sounds with.
  std::int32_t program = sound::kSteelGuitar;
};

// Fills the record from the preset `name` of the material file. Missing keys and numbers out of
// range take fixed fallbacks (15 frets, 6 strings, C), so an unknown name still gives a usable
// instrument bearing that name. A preset that names no program, as every preset written before
// instruments had a sound, gets one from its string count.
void LoadMaterial(const std::string& materialFile, std::string_view name, MaterialRecord& record);

// The presets that the instrument dialog offers, in file order: the whole, visible section names
// of a listing of the material file's sections.
std::vector<std::string> PresetNames(const std::string& materialFile);
