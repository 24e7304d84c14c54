#pragma once
// What the model's tests read out of chord records, and where the shipped data is.
#include <cstddef>
#include <map>
#include <string>

#include "model/chord_library.h"

namespace testing_model {

inline const std::string kShippedData = std::string(TAVLO_SOURCE_DIR) + "/data";

inline std::string Name(const ChordRecord& record) {
  return std::string(NameOf(record));
}

// The chord tones of a record as position -> value.
inline std::map<int, int> Tones(const ChordRecord& record) {
  std::map<int, int> tones;
  for (std::size_t k = 0; k < kDegreeCount; ++k) {
    if (record.degree[k] != 0)
      tones[static_cast<int>(k)] = record.degree[k];
  }
  return tones;
}

// Index of the terminator: the first record with an empty name.
inline std::size_t ChordCount(const ChordLibrary& library) {
  return OfferedChordCount(library);
}

}  // namespace testing_model
