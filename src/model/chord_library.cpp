#include "model/chord_library.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "model/profile/profile_file.h"

namespace {

constexpr std::string_view kNoTones = "000000000000000000000000";

// One base-36 digit, upper-case only; anything else is no chord tone.
std::int32_t DecodeDegree(char digit) {
  if (digit >= '0' && digit <= '9')
    return digit - '0';
  if (digit >= 'A' && digit <= 'Z')
    return digit - 'A' + 10;
  return 0;
}

void DecodeDegrees(std::string_view value, ChordRecord& record) {
  std::fill(std::begin(record.degree), std::end(record.degree), 0);
  const std::size_t count = std::min(value.size(), kDegreeCount);
  for (std::size_t i = 0; i < count; ++i)
    record.degree[i] = DecodeDegree(value[i]);
}

// The chord name of a listing entry: the text before its first "=" ("=" is never the trail byte
// of a double-byte character, so a byte search is safe). Nothing when the entry cannot become a
// chord faithfully:
// - it has no "=": the listing was cut at its size limit inside this entry, and its name is
//   incomplete;
// - its name is longer than a record holds: the name is the key under which the value is re-read
//   and the chord's note is stored, so a shortened name would give the chord no tones (or another
//   chord's tones) and file its note under a different key. Such a chord is left out rather than
//   shown wrong.
std::optional<std::string_view> ChordName(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  if (equals >= kChordNameSize)
    return std::nullopt;
  return entry.substr(0, equals);
}

}  // namespace

void LoadChordLibrary(ChordLibrary& library, const std::string& chordFile) {
  // The listing and the values re-read under each name come from one version of the file.
  const profile::ReadBatch batch;
  const std::string listing = profile::GetSection(chordFile, kVoiceSection, kVoiceListingSize);
  std::size_t count = 0;
  for (std::string_view entry : profile::SplitListing(listing)) {
    if (count == kMaxChords)
      break;
    if (IsHiddenEntry(entry))
      continue;
    const std::optional<std::string_view> name = ChordName(entry);
    if (!name)
      continue;
    ChordRecord& record = library[count];
    std::memset(record.name, 0, sizeof record.name);
    name->copy(record.name, name->size());
    // The value is looked up again under the name rather than taken from the listing, which may
    // be cut short at its size limit.
    const std::string value =
        profile::GetString(chordFile, kVoiceSection, *name, kNoTones, kVoiceValueSize);
    DecodeDegrees(value, record);
    ++count;
  }
  library[count].name[0] = '\0';
  library[count].degree[0] = 0;
}

std::string_view NameOf(const ChordRecord& record) {
  return {record.name, strnlen(record.name, sizeof record.name)};
}

std::size_t OfferedChordCount(const ChordLibrary& library) {
  std::size_t count = 0;
  while (count < library.size() && library[count].name[0] != '\0')
    ++count;
  return count;
}
