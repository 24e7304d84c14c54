#include "model/profile/iconv_converter.h"

#include <cerrno>

namespace profile {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (valid())
    iconv_close(cd_);
}

bool IconvConverter::valid() const {
  // iconv_open reports failure as the handle (iconv_t)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return cd_ != reinterpret_cast<iconv_t>(-1);
}

bool IconvConverter::Run(const char*& in, std::size_t& inLeft, std::string& out) {
  if (!valid())
    return false;
  while (inLeft > 0) {
    char* outPtr = buffer_;
    std::size_t outLeft = sizeof buffer_;
    const std::size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
    out.append(buffer_, outPtr);
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
      return false;
  }
  return true;
}

}  // namespace profile
