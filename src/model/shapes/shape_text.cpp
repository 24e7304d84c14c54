#include "model/shapes/shape_text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace shapes {

namespace {

constexpr int kSingleDigitFrets = 10;

std::size_t At(int string) {
  return static_cast<std::size_t>(string);
}

std::string FretText(int fret) {
  return fret == kMuted ? std::string("x") : std::to_string(fret);
}

std::optional<int> ParseFret(std::string_view token, int fretCount) {
  if (token == "x" || token == "X")
    return kMuted;
  int fret = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), fret);
  if (token.empty() || error != std::errc() || end != token.data() + token.size() || fret < 0 ||
      fret >= fretCount)
    return std::nullopt;
  return fret;
}

std::vector<std::string_view> Tokens(std::string_view text, int stringCount) {
  std::vector<std::string_view> tokens;
  if (text.find('-') == std::string_view::npos &&
      text.size() == static_cast<std::size_t>(stringCount)) {
    for (std::size_t i = 0; i < text.size(); ++i)
      tokens.push_back(text.substr(i, 1));
    return tokens;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = text.find('-', start);
    tokens.push_back(text.substr(start, dash - start));
    if (dash == std::string_view::npos)
      return tokens;
    start = dash + 1;
  }
}

}  // namespace

std::string FretsText(const Frets& frets, int stringCount) {
  const bool single = std::all_of(frets.begin(), frets.begin() + stringCount,
                                  [](int fret) { return fret < kSingleDigitFrets; });
  std::string text;
  for (int string = stringCount - 1; string >= 0; --string) {
    if (!single && string != stringCount - 1)
      text += '-';
    text += FretText(frets[At(string)]);
  }
  return text;
}

std::string FretsText(const ChordShape& shape) {
  return FretsText(shape.frets, shape.stringCount);
}

std::string FingersText(const ChordShape& shape) {
  std::string text;
  for (int string = shape.stringCount - 1; string >= 0; --string) {
    const int finger = shape.fingers[At(string)];
    text += finger == kNoFinger ? '-' : static_cast<char>('0' + finger);
  }
  return text;
}

std::string BarreText(const ChordShape& shape) {
  if (!shape.HasBarre())
    return "-";
  return std::to_string(shape.barre.fret) + ':' + std::to_string(shape.barre.lastString + 1) + '-' +
         std::to_string(shape.barre.firstString + 1);
}

std::optional<Frets> ParseFrets(std::string_view text, int stringCount, int fretCount) {
  if (stringCount < 1 || stringCount > kMaxStrings)
    return std::nullopt;
  const std::vector<std::string_view> tokens = Tokens(text, stringCount);
  if (tokens.size() != static_cast<std::size_t>(stringCount))
    return std::nullopt;
  Frets frets;
  frets.fill(kMuted);
  for (int i = 0; i < stringCount; ++i) {
    const std::optional<int> fret = ParseFret(tokens[At(i)], fretCount);
    if (!fret)
      return std::nullopt;
    frets[At(stringCount - 1 - i)] = *fret;
  }
  return frets;
}

}  // namespace shapes
