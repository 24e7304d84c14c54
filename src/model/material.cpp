#include "model/material.h"

#include <array>

#include "model/listing.h"
#include "model/profile/profile_file.h"

namespace {

constexpr int kFallbackFrets = 15;
constexpr int kFallbackStrings = 6;
constexpr int kFallbackTuning = 0;

int InRangeOr(int value, int low, int high, int fallback) {
  return value >= low && value <= high ? value : fallback;
}

// The keys of a preset, in the order LoadMaterial reads them.
constexpr std::array<profile::IntKey, 3 + kMaxStrings> kPresetKeys = [] {
  std::array<profile::IntKey, 3 + kMaxStrings> keys{};
  keys[0] = {"FLET", kFallbackFrets};
  keys[1] = {"LINE", kFallbackStrings};
  keys[2] = {"PROGRAM", 0};
  constexpr std::string_view kTunings =
      "TUNE01TUNE02TUNE03TUNE04TUNE05TUNE06"
      "TUNE07TUNE08TUNE09TUNE10TUNE11TUNE12";
  for (std::size_t k = 0; k < kMaxStrings; ++k)
    keys[3 + k] = {kTunings.substr(6 * k, 6), kFallbackTuning};
  return keys;
}();

}  // namespace

void LoadMaterial(const std::string& materialFile, std::string_view name, MaterialRecord& record) {
  // All keys of the preset from one version of the file.
  std::array<int, kPresetKeys.size()> values{};
  profile::GetInts(materialFile, name, kPresetKeys, values);
  record.name = std::string(name);
  record.fretCount = InRangeOr(values[0], 1, kMaxFrets, kFallbackFrets);
  record.stringCount = InRangeOr(values[1], 1, kMaxStrings, kFallbackStrings);
  for (std::size_t k = 0; k < kMaxStrings; ++k)
    record.tuning[k] = InRangeOr(values[3 + k], 0, 11, kFallbackTuning);
  const int program = values[2];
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
