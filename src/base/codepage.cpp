#include "base/codepage.h"

#include <algorithm>

#include "model/profile/iconv_converter.h"

namespace codepage {
namespace {

using profile::IconvConverter;

// The length of the UTF-8 character that starts with this byte (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

QString FromCp932(std::string_view bytes) {
  // ASCII reads the same in both: a text of nothing else needs no conversion.
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  IconvConverter conv("UTF-8", "CP932");
  std::string utf8;
  utf8.reserve(bytes.size() * 3 / 2 + 16);
  const char* in = bytes.data();
  size_t left = bytes.size();
  while (conv.valid() && left > 0) {
    if (conv.Run(in, left, utf8))
      break;
    // Skip one undecodable byte (a stray or cut lead byte) and carry on.
    utf8 += "\xEF\xBF\xBD";
    ++in;
    --left;
  }
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

namespace {

bool IsAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The text as bytes when it is ASCII alone, which reads the same in code page 932.
std::optional<std::string> AsciiOnly(const QString& text) {
  if (!IsAscii(text))
    return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// What becomes of a character without a code page 932 form.
enum class Unmapped { kFails, kQuestionMark };

std::optional<std::string> Cp932Of(const QString& text, Unmapped unmapped) {
  if (std::optional<std::string> ascii = AsciiOnly(text))
    return ascii;
  IconvConverter conv("CP932", "UTF-8");
  const QByteArray utf8 = text.toUtf8();
  const char* in = utf8.constData();
  size_t left = static_cast<size_t>(utf8.size());
  std::string out;
  out.reserve(left + 16);
  // The whole text in one conversion; a character without a code page 932 form either fails it
  // or is skipped, as "?", before it goes on.
  while (left > 0) {
    if (conv.Run(in, left, out))
      break;
    if (unmapped == Unmapped::kFails)
      return std::nullopt;
    out += '?';
    const size_t skip = std::min(left, Utf8Length(static_cast<unsigned char>(*in)));
    in += skip;
    left -= skip;
  }
  return out;
}

}  // namespace

std::optional<std::string> ToCp932(const QString& text) {
  return Cp932Of(text, Unmapped::kFails);
}

std::optional<std::size_t> Cp932Size(const QString& text) {
  if (IsAscii(text))
    return static_cast<std::size_t>(text.size());
  const std::optional<std::string> bytes = ToCp932(text);
  return bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt;
}

std::string ToCp932Lossy(const QString& text) {
  return *Cp932Of(text, Unmapped::kQuestionMark);
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace codepage
