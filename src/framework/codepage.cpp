#include "framework/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace codepage {
namespace {

// One iconv conversion, owned for the duration of a call. iconv descriptors are cheap to open
// compared with what a widget does with the text, and a fresh one has no shift state to reset.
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

  // Converts as much as it can; stops at the first input it cannot convert and returns false.
  bool Run(const char*& in, size_t& inLeft, std::string& out) {
    std::vector<char> buffer(4 * inLeft + 16);
    while (inLeft > 0) {
      char* outPtr = buffer.data();
      size_t outLeft = buffer.size();
      size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
      out.append(buffer.data(), outPtr);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG)
        return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

QString FromCp932(std::string_view bytes) {
  Converter conv("UTF-8", "CP932");
  std::string utf8;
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

std::optional<std::string> ToCp932(const QString& text) {
  Converter conv("CP932", "UTF-8");
  const QByteArray utf8 = text.toUtf8();
  const char* in = utf8.constData();
  size_t left = static_cast<size_t>(utf8.size());
  std::string out;
  if (!conv.valid() || !conv.Run(in, left, out))
    return std::nullopt;
  return out;
}

std::string ToCp932Lossy(const QString& text) {
  std::string out;
  for (const QChar ch : text) {
    if (auto bytes = ToCp932(QString(ch))) {
      out += *bytes;
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace codepage
