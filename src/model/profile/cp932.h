#pragma once
// Stepping through code page 932 text by characters. A lead byte (0x81-0x9F, 0xE0-0xFC) takes the
// next byte when that byte can be a trail byte (0x40-0x7E, 0x80-0xFC); otherwise the sequence is
// invalid and the lead byte stands alone. So a line end, "=", ";", a quote or a blank is never
// swallowed by a stray lead byte, while "[", "]", "\\" and the ASCII letters can be trail bytes and
// must not be read as characters of their own.
#include <cstddef>
#include <string_view>

namespace profile::cp932 {

constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

constexpr bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The number of bytes (1 or 2) of the character that starts at text[i].
constexpr std::size_t CharLength(std::string_view text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                 IsTrailByte(static_cast<unsigned char>(text[i + 1]))
             ? 2
             : 1;
}

// Only single-byte ASCII letters have a case; a trail byte is part of another character.
constexpr char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Calls fn(byte) for each byte of text with single-byte letters folded to upper case.
template <typename Fn>
constexpr void ForEachFoldedByte(std::string_view text, Fn&& fn) {
  for (std::size_t i = 0; i < text.size();) {
    if (CharLength(text, i) == 2) {
      fn(text[i]);
      fn(text[i + 1]);
      i += 2;
    } else {
      fn(FoldAscii(text[i]));
      ++i;
    }
  }
}

// Equal character by character, ignoring the case of ASCII letters only. Folding keeps every
// byte's role (a letter is a trail byte in either case), so comparing the folded bytes suffices.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t n = CharLength(a, i);
    if (n != CharLength(b, i)) {
      return false;
    }
    if (n == 2 ? (a[i] != b[i] || a[i + 1] != b[i + 1]) : FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
    i += n;
  }
  return true;
}

// The offset of the first "]" that is a character of its own, or npos.
constexpr std::size_t FindClosingBracket(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharLength(text, i);
    if (n == 1 && text[i] == ']') {
      return i;
    }
    i += n;
  }
  return std::string_view::npos;
}

}  // namespace profile::cp932
