#include "model/material.h"

#include "model/listing.h"
#include "model/profile/profile_file.h"

namespace {

constexpr int kFallbackFrets = 15;
constexpr int kFallbackStrings = 6;
constexpr int kFallbackTuning = 0;

int InRangeOr(int value, int low, int high, int fallback) {
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

void LoadMaterial(const std::string& materialFile, std::string_view name, MaterialRecord& record) {
  const profile::ReadBatch batch;  // all keys of the preset from one version of the file
  record.name = std::string(name);
  const int frets = profile::GetInt(materialFile, name, "FLET", kFallbackFrets);
  const int strings = profile::GetInt(materialFile, name, "LINE", kFallbackStrings);
  record.fretCount = InRangeOr(frets, 1, kMaxFrets, kFallbackFrets);
  record.stringCount = InRangeOr(strings, 1, kMaxStrings, kFallbackStrings);
  for (int string = 1; string <= kMaxStrings; ++string) {
    char key[] = "TUNE00";
    key[4] = static_cast<char>('0' + string / 10);
    key[5] = static_cast<char>('0' + string % 10);
    const int pitch = profile::GetInt(materialFile, name, key, kFallbackTuning);
    record.tuning[string - 1] = InRangeOr(pitch, 0, 11, kFallbackTuning);
  }
  const int program = profile::GetInt(materialFile, name, "PROGRAM", 0);
  record.program =
      sound::IsProgram(program) ? program : sound::ProgramForStrings(record.stringCount);
}

std::vector<std::string> PresetNames(const std::string& materialFile) {
  const std::string listing = profile::GetSectionNames(materialFile, kListingSize);
  std::vector<std::string> names;
  for (std::string_view name : WholeNames(listing)) {
    if (!IsHiddenEntry(name))
      names.emplace_back(name);
  }
  return names;
}
