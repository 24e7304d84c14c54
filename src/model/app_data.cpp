#include "model/app_data.h"

#include "model/listing.h"
#include "model/profile/cp932.h"
#include "model/profile/profile_file.h"

namespace {

constexpr std::string_view kSettingsSection = "DEFAULT";
constexpr std::string_view kMaterialKey = "MATERIAL";
constexpr std::string_view kPointModeKey = "VIEWMODE";
constexpr std::string_view kDefaultMaterial = "GUITER";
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
    // Taken as read: a mode out of range simply draws no marks and is written back as it came.
    pointMode = profile::GetInt(appFile, kSettingsSection, kPointModeKey, 0);
  } else {
    profile::WriteString(appFile, kSettingsSection, kMaterialKey, material.name);
    profile::WriteString(appFile, kSettingsSection, kPointModeKey, std::to_string(pointMode));
  }
}

void TvlAppData::RemoveStaleTemporaryFiles() const {
  for (const std::string& file : {ChordFile(), MaterialFile(), AppFile()})
    profile::RemoveStaleTemporaryFiles(file);
}
