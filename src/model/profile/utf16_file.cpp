#include "model/profile/utf16_file.h"

#include <iconv.h>

#include "model/profile/cp932.h"

namespace profile {
namespace {

// One character at a time between code page 932 and UTF-16LE.
class CharConverter {
 public:
  CharConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~CharConverter() {
    if (cd_ != kInvalid)
      iconv_close(cd_);
  }
  CharConverter(const CharConverter&) = delete;
  CharConverter& operator=(const CharConverter&) = delete;

  // Appends the conversion of one whole character; false when it has none.
  bool Append(std::string_view character, std::string& out) {
    if (cd_ == kInvalid)
      return false;
    char buffer[16];
    char* in = const_cast<char*>(character.data());
    std::size_t inLeft = character.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || outPtr == buffer)
      return false;
    out.append(buffer, outPtr);
    return true;
  }

 private:
  // iconv_open reports failure as the handle (iconv_t)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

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
  CharConverter toCp932("CP932", "UTF-16LE");
  std::size_t i = kUtf16LeMark.size();
  while (i + 1 < file.size()) {
    const std::uint16_t unit = Utf16At(file, i);
    const std::size_t width = Utf16Width(file, i);
    const std::size_t before = text.size();
    if (unit < 0x80) {
      text.push_back(static_cast<char>(unit));
    } else if (!toCp932.Append(file.substr(i, width), text)) {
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
  CharConverter toUtf16("UTF-16LE", "CP932");
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = cp932::CharLength(text, i);
    const auto byte = static_cast<unsigned char>(text[i]);
    if (n == 1 && byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      out.push_back('\0');
    } else if (!toUtf16.Append(text.substr(i, n), out)) {
      return std::nullopt;
    }
    i += n;
  }
  return out;
}

}  // namespace profile
