#pragma once
// Code page 932 at the widget boundary. The model keeps all profile text as code page 932 bytes;
// widgets show and edit Unicode. Conversion happens only here.
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// Bytes of code page 932 as Unicode. Bytes that are no valid character become U+FFFD.
QString FromCp932(std::string_view bytes);

// Unicode as code page 932 bytes, or nothing when some character has no code page 932 form.
std::optional<std::string> ToCp932(const QString& text);

// The length of ToCp932's bytes, without making them where the text is ASCII alone.
std::optional<std::size_t> Cp932Size(const QString& text);

// Like ToCp932, but characters without a code page 932 form become "?". For file names shown as
// document titles, where a stand-in is better than no title.
std::string ToCp932Lossy(const QString& text);

// UTF-8 text of the program's tables (menus, templates, strings) as Unicode.
QString FromUtf8(std::string_view utf8);

}  // namespace codepage
