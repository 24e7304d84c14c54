#pragma once
// Profile files written as UTF-16LE with a byte-order mark: read as the code page 932 text every
// other profile file is, and written back in UTF-16LE.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// The code page 932 text of a UTF-16LE file after its byte-order mark, with the file offset of
// each byte's character. ASCII is the same in both; a character code page 932 cannot hold, or a
// broken surrogate, reads as "?". A last odd byte is no character and is left out.
std::string DecodeUtf16Le(std::string_view file, std::vector<std::uint32_t>& offsetOf);

// Code page 932 text as UTF-16LE; nothing when some byte sequence is no character of it.
std::optional<std::string> EncodeUtf16Le(std::string_view text);

}  // namespace profile
