#include "model/app_data.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "model/listing.h"
#include "model/profile/cp932.h"
#include "model/profile/profile_file.h"

namespace {

constexpr std::string_view kSettingsSection = "DEFAULT";
constexpr std::string_view kMaterialKey = "MATERIAL";
constexpr std::string_view kPointModeKey = "VIEWMODE";
constexpr std::string_view kZoomKey = "ZOOM";
constexpr std::string_view kLeftHandedKey = "LEFTHANDED";
constexpr std::string_view kDefaultMaterial = "GUITER";
// The instrument set by hand in the instrument dialog, when it differs from the preset it is
// named after: "LINE,FLET,TUNE01,...,TUNE12" in decimal, as a preset of the material file holds
// them. Files without the key (every file written before it, and files written on Windows) load
// the preset as ever.
constexpr std::string_view kHandSetKey = "HANDSET";
constexpr std::size_t kHandSetSize = 256;
// No value can hold a line feed: the fallback that tells a missing key from an empty one.
constexpr std::string_view kNoValue = "\n";
// Larger than any preset name the instrument dialog can list (its listing of the material file's
// sections holds kListingSize bytes), so a long name saved at exit comes back whole.
constexpr std::size_t kMaterialNameSize = 4096;
static_assert(kMaterialNameSize > kListingSize);

// The length of the text without a double-byte character that a cut left half: a name read back
// cut short must not end in a lone lead byte, which no longer is code page 932 text.
std::size_t WholeCharactersLength(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t width =
        profile::cp932::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + width > text.size())
      break;
    i += width;
  }
  return i;
}

std::string HandSetText(const MaterialRecord& record) {
  std::string text = std::to_string(record.stringCount) + ',' + std::to_string(record.fretCount);
  for (const std::int32_t pitch : record.tuning)
    text += ',' + std::to_string(pitch);
  return text;
}

// The counts and tunings of a hand-set instrument, each a plain decimal number in range; nothing
// for anything else (a missing or empty value, a field too many or too few, blanks, signs).
std::optional<MaterialRecord> ParseHandSet(std::string_view text) {
  std::vector<int> numbers;
  while (!text.empty() || numbers.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::string_view field = text.substr(0, comma);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || field.front() == '-' || error != std::errc() ||
        end != field.data() + field.size()) {
      return std::nullopt;
    }
    numbers.push_back(value);
    if (comma == text.size())
      break;
    text.remove_prefix(comma + 1);
    if (text.empty())
      return std::nullopt;  // a trailing comma
  }
  if (numbers.size() != 2 + kMaxStrings)
    return std::nullopt;
  MaterialRecord record;
  record.stringCount = numbers[0];
  record.fretCount = numbers[1];
  if (record.stringCount < 1 || record.stringCount > kMaxStrings || record.fretCount < 1 ||
      record.fretCount > kMaxFrets) {
    return std::nullopt;
  }
  for (int k = 0; k < kMaxStrings; ++k) {
    const int pitch = numbers[2 + static_cast<std::size_t>(k)];
    if (pitch < 0 || pitch > 11)
      return std::nullopt;
    record.tuning[static_cast<std::size_t>(k)] = pitch;
  }
  return record;
}

bool SameFretboard(const MaterialRecord& a, const MaterialRecord& b) {
  return a.stringCount == b.stringCount && a.fretCount == b.fretCount && a.tuning == b.tuning;
}

}  // namespace

std::string TvlAppData::InFolder(std::string_view fileName) const {
  std::string path = folder;
  if (!path.empty() && path.back() != '/')
    path += '/';
  path += fileName;
  return path;
}

std::string TvlAppData::ChordFile() const {
  return InFolder("TAVLO.INI");
}
std::string TvlAppData::MaterialFile() const {
  return InFolder("MATERIAL.INI");
}
std::string TvlAppData::AppFile() const {
  return InFolder("APP.INI");
}

void TvlAppData::LoadChordLibrary() {
  ::LoadChordLibrary(chordLibrary, ChordFile());
}

void TvlAppData::LoadMaterial(std::string_view name, MaterialRecord& record) const {
  ::LoadMaterial(MaterialFile(), name, record);
}

void TvlAppData::ExchangeSettings(bool load) {
  const std::string appFile = AppFile();
  if (load) {
    const profile::ReadBatch batch;
    LoadChordLibrary();
    std::string name = profile::GetString(appFile, kSettingsSection, kMaterialKey, kDefaultMaterial,
                                          kMaterialNameSize);
    name.resize(WholeCharactersLength(name));
    LoadMaterial(name, material);
    // An instrument set by hand comes back as it was left, under the preset's name.
    const std::string handSet =
        profile::GetString(appFile, kSettingsSection, kHandSetKey, "", kHandSetSize);
    if (const std::optional<MaterialRecord> hand = ParseHandSet(handSet)) {
      material.stringCount = hand->stringCount;
      material.fretCount = hand->fretCount;
      material.tuning = hand->tuning;
    }
    // Taken as read: a mode out of range simply draws no marks and is written back as it came.
    pointMode = profile::GetInt(appFile, kSettingsSection, kPointModeKey, 0);
    ExchangeBoardLook(true);
  } else {
    profile::WriteString(appFile, kSettingsSection, kMaterialKey, material.name);
    profile::WriteString(appFile, kSettingsSection, kPointModeKey, std::to_string(pointMode));
    SaveHandSet();
    ExchangeBoardLook(false);
  }
}

void TvlAppData::ExchangeBoardLook(bool load) {
  const std::string appFile = AppFile();
  if (load) {
    // A zoom the program never offers shows the board at its own size.
    zoom = profile::GetInt(appFile, kSettingsSection, kZoomKey, 1);
    if (zoom < kZoomToFit || zoom > kMaxZoom)
      zoom = 1;
    leftHanded = profile::GetInt(appFile, kSettingsSection, kLeftHandedKey, 0) == 1;
    loadedZoom_ = zoom;
    loadedLeftHanded_ = leftHanded;
    return;
  }
  // Written only when changed, so that a file without these keys stays as it was.
  if (zoom != loadedZoom_)
    profile::WriteString(appFile, kSettingsSection, kZoomKey, std::to_string(zoom));
  if (leftHanded != loadedLeftHanded_)
    profile::WriteString(appFile, kSettingsSection, kLeftHandedKey, leftHanded ? "1" : "0");
}

void TvlAppData::SaveHandSet() const {
  const std::string appFile = AppFile();
  MaterialRecord preset;
  LoadMaterial(material.name, preset);
  if (!SameFretboard(material, preset)) {
    profile::WriteString(appFile, kSettingsSection, kHandSetKey, HandSetText(material));
    return;
  }
  // The preset unchanged keeps following the material file. The profile functions cannot remove
  // a key, so one that an earlier run wrote is emptied, which reads as no hand-set instrument.
  if (profile::GetString(appFile, kSettingsSection, kHandSetKey, kNoValue, kHandSetSize) !=
      kNoValue) {
    profile::WriteString(appFile, kSettingsSection, kHandSetKey, "");
  }
}

void TvlAppData::RemoveStaleTemporaryFiles() const {
  for (const std::string& file : {ChordFile(), MaterialFile(), AppFile()})
    profile::RemoveStaleTemporaryFiles(file);
}
