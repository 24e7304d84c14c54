#include "model/chord_library.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/profile/profile_file.h"

namespace {

constexpr std::string_view kNoTones = "000000000000000000000000";

// Each byte of a value is a base-36 digit, upper-case only; anything else is no chord tone.

#if defined(__SSE2__)

// The digit values of 16 bytes, one byte each.
__m128i DigitValuesOf16(__m128i bytes) {
  const __m128i decimal = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i letter = _mm_sub_epi8(bytes, _mm_set1_epi8('A'));
  // An unsigned x is at most n where min(x, n) == x.
  const __m128i isDecimal = _mm_cmpeq_epi8(_mm_min_epu8(decimal, _mm_set1_epi8(9)), decimal);
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter);
  return _mm_or_si128(_mm_and_si128(isDecimal, decimal),
                      _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// Widens the low 8 byte values to the degrees out[0] to out[7].
void StoreEightDegrees(__m128i values, std::int32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = _mm_unpacklo_epi8(values, zero);
  const __m128i low = _mm_unpacklo_epi16(words, zero);
  const __m128i high = _mm_unpackhi_epi16(words, zero);
  std::memcpy(out, &low, sizeof low);
  std::memcpy(out + 4, &high, sizeof high);
}

// Decodes the kDegreeCount bytes at `digits`: two overlapping loads of 16 instead of a table
// lookup per degree, as every chord of the library goes through here at each start.
void DecodeDigits(const char* digits, std::int32_t* degrees) {
  static_assert(kDegreeCount == 24);
  __m128i first;   // bytes 0 to 15
  __m128i second;  // bytes 8 to 23
  std::memcpy(&first, digits, sizeof first);
  std::memcpy(&second, digits + 8, sizeof second);
  first = DigitValuesOf16(first);
  second = DigitValuesOf16(second);
  StoreEightDegrees(first, degrees);
  StoreEightDegrees(_mm_srli_si128(first, 8), degrees + 8);
  StoreEightDegrees(_mm_srli_si128(second, 8), degrees + 16);
}

#else

// The value of each byte as a digit.
constexpr std::array<std::int32_t, 256> kDigitValues = [] {
  std::array<std::int32_t, 256> values{};
  for (int c = '0'; c <= '9'; ++c)
    values[static_cast<std::size_t>(c)] = c - '0';
  for (int c = 'A'; c <= 'Z'; ++c)
    values[static_cast<std::size_t>(c)] = c - 'A' + 10;
  return values;
}();

void DecodeDigits(const char* digits, std::int32_t* degrees) {
  for (std::size_t i = 0; i < kDegreeCount; ++i)
    degrees[i] = kDigitValues[static_cast<unsigned char>(digits[i])];
}

#endif

void DecodeDegrees(std::string_view value, ChordRecord& record) {
  if (value.size() >= kDegreeCount) {
    DecodeDigits(value.data(), record.degree);
    return;
  }
  // A short value is padded with NULs, which are no digit.
  char padded[kDegreeCount] = {};
  value.copy(padded, value.size());
  DecodeDigits(padded, record.degree);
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
