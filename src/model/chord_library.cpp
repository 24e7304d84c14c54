#include "model/chord_library.h"

#include <algorithm>
#include <cstring>
#include <optional>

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

// Whether the listed entry can become a chord faithfully. Not when:
// - the listing was cut at its size limit before the entry's "=": its name is incomplete;
// - its name is longer than a record holds: the name is the key under which the value is re-read
//   and the chord's note is stored, so a shortened name would give the chord no tones (or another
//   chord's tones) and file its note under a different key. Such a chord is left out rather than
//   shown wrong.
bool MakesAChord(const profile::ListedEntry& entry) {
  return entry.value && entry.key.size() < kChordNameSize;
}

}  // namespace

void LoadChordLibrary(ChordLibrary& library, const std::string& chordFile) {
  // The listing and a value re-read under its name come from one version of the file.
  const profile::ReadBatch batch;
  std::size_t count = 0;
  std::optional<std::string> cutName;  // the last chord's, when the listing may have cut its value
  profile::ForEachListedEntry(
      chordFile, kVoiceSection, kVoiceListingSize, [&](const profile::ListedEntry& entry) {
        if (count >= kMaxChords || IsHiddenEntry(entry.key) || !MakesAChord(entry))
          return;
        ChordRecord& record = library[count];
        std::memset(record.name, 0, sizeof record.name);
        entry.key.copy(record.name, entry.key.size());
        DecodeDegrees(*entry.value, record);
        if (entry.mayBeCut)
          cutName = entry.key;
        ++count;
      });
  // A whole entry holds the value that a lookup under its name gives; a cut one is looked up
  // once the listing is done with (its lookups lock the file's copy too).
  if (cutName) {
    DecodeDegrees(profile::GetString(chordFile, kVoiceSection, *cutName, kNoTones, kVoiceValueSize),
                  library[count - 1]);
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
