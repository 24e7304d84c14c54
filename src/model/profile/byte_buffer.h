#pragma once
// A file's bytes in one block that is not zero-filled before the file is read into it: for a
// file of 140 KB that clearing would cost as much as a third of parsing it.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace profile {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::string_view bytes) : ByteBuffer(bytes.size()) {
    if (!bytes.empty()) {
      std::memcpy(data_.get(), bytes.data(), bytes.size());
    }
  }
  // Room for `size` bytes of unspecified value.
  static ByteBuffer Uninitialized(std::size_t size) { return ByteBuffer(size); }

  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const {
    return size_ == 0 ? std::string_view() : std::string_view(data_.get(), size_);
  }
  void Shrink(std::size_t size) { size_ = size < size_ ? size : size_; }

 private:
  explicit ByteBuffer(std::size_t size)
      : data_(size == 0 ? nullptr : new char[size]), size_(size) {}

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace profile
