#include "model/profile/utf16_file.h"

#include "model/profile/cp932.h"
#include "model/profile/iconv_converter.h"

namespace profile {
namespace {

// Appends the conversion of one whole character; false, with nothing appended, when it has none.
bool AppendCharacter(IconvConverter& converter, std::string_view character, std::string& out) {
  const std::size_t before = out.size();
  const char* in = character.data();
  std::size_t inLeft = character.size();
  if (converter.Run(in, inLeft, out) && out.size() > before)
    return true;
  out.resize(before);
  return false;
}

std::uint16_t Utf16At(std::string_view file, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(file[i]) |
                                    static_cast<unsigned char>(file[i + 1]) << 8);
}

// The bytes of the UTF-16LE character at file[i]: 4 for a surrogate pair, else 2.
std::size_t Utf16Width(std::string_view file, std::size_t i) {
  const std::uint16_t unit = Utf16At(file, i);
  if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < file.size()) {
    const std::uint16_t low = Utf16At(file, i + 2);
    return low >= 0xDC00 && low < 0xE000 ? 4 : 2;
  }
  return 2;
}

}  // namespace

// The code page 932 text of a UTF-16LE file after its byte-order mark, with the file offset of
// each byte's character. ASCII is the same in both; a character code page 932 cannot hold, or a
// broken surrogate, reads as "?". A last odd byte is no character and is left out.
std::string DecodeUtf16Le(std::string_view file, std::vector<std::uint32_t>& offsetOf) {
  std::string text;
  text.reserve(file.size() / 2);
  offsetOf.reserve(file.size() / 2 + 1);
  IconvConverter toCp932("CP932", "UTF-16LE");
  std::size_t i = kUtf16LeMark.size();
  while (i + 1 < file.size()) {
    const std::uint16_t unit = Utf16At(file, i);
    const std::size_t width = Utf16Width(file, i);
    const std::size_t before = text.size();
    if (unit < 0x80) {
      text.push_back(static_cast<char>(unit));
    } else if (!AppendCharacter(toCp932, file.substr(i, width), text)) {
      text.push_back('?');
    }
    offsetOf.insert(offsetOf.end(), text.size() - before, static_cast<std::uint32_t>(i));
    i += width;
  }
  offsetOf.push_back(static_cast<std::uint32_t>(i));
  return text;
}

// Code page 932 text as UTF-16LE; nothing when some byte sequence is no character of it.
std::optional<std::string> EncodeUtf16Le(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  IconvConverter toUtf16("UTF-16LE", "CP932");
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = cp932::CharLength(text, i);
    const auto byte = static_cast<unsigned char>(text[i]);
    if (n == 1 && byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      out.push_back('\0');
    } else if (!AppendCharacter(toUtf16, text.substr(i, n), out)) {
      return std::nullopt;
    }
    i += n;
  }
  return out;
}

}  // namespace profile
