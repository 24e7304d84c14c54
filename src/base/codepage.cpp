#include "base/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace codepage {
namespace {

// One iconv conversion, owned for the duration of a call, with one output buffer for all of it.
// A fresh descriptor has no shift state to reset.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid())
      iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports failure as the handle (iconv_t)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; stops at the first input it cannot convert (left at `in`) and
  // returns false.
  bool Run(const char*& in, size_t& inLeft, std::string& out) {
    while (inLeft > 0) {
      char* outPtr = buffer_;
      size_t outLeft = sizeof buffer_;
      const size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
      out.append(buffer_, outPtr);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG)
        return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
  char buffer_[16384];
};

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
  Converter conv("UTF-8", "CP932");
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

// The text as bytes when it is ASCII alone, which reads the same in code page 932.
std::optional<std::string> AsciiOnly(const QString& text) {
  if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
    return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

std::optional<std::string> ToCp932(const QString& text) {
  if (std::optional<std::string> ascii = AsciiOnly(text))
    return ascii;
  Converter conv("CP932", "UTF-8");
  const QByteArray utf8 = text.toUtf8();
  const char* in = utf8.constData();
  size_t left = static_cast<size_t>(utf8.size());
  std::string out;
  out.reserve(left + 16);
  if (!conv.valid() || !conv.Run(in, left, out))
    return std::nullopt;
  return out;
}

std::string ToCp932Lossy(const QString& text) {
  if (std::optional<std::string> ascii = AsciiOnly(text))
    return *ascii;
  Converter conv("CP932", "UTF-8");
  const QByteArray utf8 = text.toUtf8();
  const char* in = utf8.constData();
  size_t left = static_cast<size_t>(utf8.size());
  std::string out;
  out.reserve(left + 16);
  // The whole text in one conversion; only a character without a code page 932 form is skipped,
  // as "?", before it goes on.
  while (left > 0) {
    if (conv.valid() && conv.Run(in, left, out))
      break;
    out += '?';
    const size_t skip = std::min(left, Utf8Length(static_cast<unsigned char>(*in)));
    in += skip;
    left -= skip;
  }
  return out;
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace codepage
