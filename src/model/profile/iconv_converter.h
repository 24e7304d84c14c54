#pragma once
// One iconv conversion, owned for as long as its user needs it. The profile engine converts
// UTF-16LE files with it, the widget boundary its Unicode text.
#include <iconv.h>

#include <cstddef>
#include <string>

namespace profile {

class IconvConverter {
 public:
  // A fresh descriptor has no shift state to reset.
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // False when iconv knows no such conversion; Run then converts nothing.
  bool valid() const;

  // Appends the conversion of the input to `out` as far as it goes; stops at the first input it
  // cannot convert (an invalid or cut sequence, or a character without a form in the target),
  // leaves `in` and `inLeft` there and returns false.
  bool Run(const char*& in, std::size_t& inLeft, std::string& out);

 private:
  iconv_t cd_;
  // One output buffer for a whole text, however long.
  char buffer_[16384];
};

}  // namespace profile
