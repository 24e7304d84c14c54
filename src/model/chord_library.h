#pragma once
// Root names and the chord library: the chord types a chord is built from, read once at start-up
// from section [VOICE] of the chord file and offered in the chord bar's list in file order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/listing.h"

inline constexpr int kPitchClasses = 12;

// Display names of the twelve roots, indexed by pitch class (0 = C). The instrument dialog's
// tuning lists name the pitch classes the same way.
inline constexpr std::array<std::string_view, kPitchClasses> RootNames = {
    "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};

// The short names on the chord bar's root buttons, indexed by pitch class.
inline constexpr std::array<std::string_view, kPitchClasses> RootButtonNames = {
    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

inline constexpr std::size_t kChordNameSize = 40;  // 39 bytes and the terminating NUL
inline constexpr std::size_t kDegreeCount = 24;    // two octaves of semitones above the root
inline constexpr std::size_t kChordSlots = 255;
inline constexpr std::size_t kMaxChords = kChordSlots - 1;  // one slot is the terminator

// One chord type. degree[k] describes the pitch k semitones above the root: 0 = no chord tone,
// v = 1 to 24 = a chord tone labelled with the interval of v - 1 semitones (25 to 35 decode but
// have no label). The name is NUL-terminated code page 932; an empty name ends the library.
struct ChordRecord {
  char name[kChordNameSize];
  std::int32_t degree[kDegreeCount];
};

// A record's index is the chord index used by documents, the chord list and the notes.
using ChordLibrary = std::array<ChordRecord, kChordSlots>;

// Where the library lives in the chord file, and the buffer sizes its reads use.
inline constexpr std::string_view kVoiceSection = "VOICE";
inline constexpr std::size_t kVoiceListingSize = kListingSize;
inline constexpr std::size_t kVoiceValueSize = 254;

// Fills records 0 to n - 1 with the n chord entries of [VOICE] in file order and makes record n
// the terminator. A missing file or section gives an empty library.
void LoadChordLibrary(ChordLibrary& library, const std::string& chordFile);

// The name of a record, up to its terminating NUL.
std::string_view NameOf(const ChordRecord& record);

// The number of chord types offered in the chord list: the records before the terminator.
std::size_t OfferedChordCount(const ChordLibrary& library);
