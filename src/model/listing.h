#pragma once
// Rules shared by every listing the program reads from a profile file: the chord entries of
// [VOICE] and the section names of the material file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Both listings are read into buffers of this many bytes; a listing that fills it was cut.
inline constexpr std::size_t kListingSize = 4000;

// A first character "#" hides an entry: such chords and presets are not offered.
constexpr bool IsHiddenEntry(std::string_view entry) {
  return entry.starts_with('#');
}

// The names of a section-name listing that are whole: when the listing filled its buffer, the
// last name may have been cut short and would name no section.
std::vector<std::string_view> WholeNames(const std::string& listing);
