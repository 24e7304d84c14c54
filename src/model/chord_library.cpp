#include "model/chord_library.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "model/profile/profile_file.h"

namespace {

constexpr std::string_view kNoTones = "000000000000000000000000";

// The value of each byte as a base-36 digit, upper-case only; anything else is no chord tone.
constexpr std::array<std::int32_t, 256> kDigitValues = [] {
  std::array<std::int32_t, 256> values{};
  for (int c = '0'; c <= '9'; ++c)
    values[static_cast<std::size_t>(c)] = c - '0';
  for (int c = 'A'; c <= 'Z'; ++c)
    values[static_cast<std::size_t>(c)] = c - 'A' + 10;
  return values;
}();

void DecodeDegrees(std::string_view value, ChordRecord& record) {
  // Padded with NULs, which are no digit: a loop of fixed length that the compiler unrolls into
  // one lookup per degree, without a test per byte.
  unsigned char digits[kDegreeCount] = {};
  if (!value.empty())
    std::memcpy(digits, value.data(), std::min(value.size(), kDegreeCount));
  for (std::size_t i = 0; i < kDegreeCount; ++i)
    record.degree[i] = kDigitValues[digits[i]];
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
  // The listing and a value re-read under its name come from one version of the file.
  const profile::ReadBatch batch;
  const std::string listing = profile::GetSection(chordFile, kVoiceSection, kVoiceListingSize);
  const std::vector<std::string_view> entries = profile::SplitListing(listing);
  // A listing that filled its buffer may end inside its last entry's value.
  const bool lastMayBeCut = listing.size() >= kVoiceListingSize;
  std::size_t count = 0;
  for (std::size_t i = 0; i < entries.size() && count < kMaxChords; ++i) {
    const std::string_view entry = entries[i];
    if (IsHiddenEntry(entry))
      continue;
    const std::optional<std::string_view> name = ChordName(entry);
    if (!name)
      continue;
    ChordRecord& record = library[count];
    std::memset(record.name, 0, sizeof record.name);
    name->copy(record.name, name->size());
    // A whole entry holds the value that a lookup under its name gives; a cut one is looked up.
    std::string_view value = entry.substr(name->size() + 1);
    std::string reread;
    if (lastMayBeCut && i + 1 == entries.size()) {
      reread = profile::GetString(chordFile, kVoiceSection, *name, kNoTones, kVoiceValueSize);
      value = reread;
    }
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
