#pragma once
// Frets and fingers as players write them: from the string players call the lowest (the
// highest-numbered string) to string 1, "x" for a muted string. One character per string when
// every fret is below 10 ("x32010"), otherwise the same order separated by "-"
// ("x-10-12-12-11-10"). Fingers always take one character per string, "-" for an open or muted
// string ("-32-1-").
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/material.h"
#include "model/shapes/chord_shape.h"

namespace shapes {

std::string FretsText(const Frets& frets, int stringCount);
std::string FretsText(const ChordShape& shape);
std::string FingersText(const ChordShape& shape);

// The barre as "fret:from-to" by string numbers, lowest string first ("1:6-1"); "-" without one.
std::string BarreText(const ChordShape& shape);

// Reads frets written either way for an instrument of `stringCount` strings, "x" or "X" for a
// muted string. Nothing when the text does not give exactly one fret per string, or a fret is
// not below `fretCount` (the board's fret positions are 0 to fretCount - 1).
std::optional<Frets> ParseFrets(std::string_view text, int stringCount, int fretCount);

}  // namespace shapes
