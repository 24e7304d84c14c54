#pragma once
// A zlib stream written in one quick pass, for the rows of pictures of the board: the bytes that
// repeat the byte before them and the four-byte sequences seen last are the only matches looked
// for, and each block gets Huffman codes of its own. It compresses a board's Up-filtered rows
// about as well as zlib's fastest level at a fraction of its work, and the same bytes in always
// give the same stream out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Huffman code lengths of at most `limit` bits for the symbols counted in `frequency`: a complete
// code (of two symbols at least), the rarer symbols never given the shorter codes, and ties broken
// by symbol, so the same counts always give the same code. Each block's codes are made from it.
void DeflateCodeLengths(std::span<const std::uint32_t> frequency, int limit,
                        std::span<std::uint8_t> lengths);

class DeflateWriter {
 public:
  // The stream is appended to `out`.
  explicit DeflateWriter(std::vector<unsigned char>& out);
  ~DeflateWriter();
  DeflateWriter(const DeflateWriter&) = delete;
  DeflateWriter& operator=(const DeflateWriter&) = delete;

  // Adds `bytes` to what is compressed.
  void Add(std::span<const unsigned char> bytes);
  // Compresses what is left and ends the stream; nothing may be added after it.
  void Finish();

 private:
  struct Block;

  void Compress(std::size_t until);
  void MatchAt(std::size_t position, std::size_t available, std::size_t& length,
               std::size_t& distance);
  void KeepWindowOnly();

  std::vector<unsigned char>& out_;
  std::unique_ptr<unsigned char[]> buffer_;  // the window behind `next_` and the bytes ahead
  std::size_t base_ = 0;                     // the stream position of buffer_[0]
  std::size_t end_ = 0;                      // the stream position after the last byte added
  std::size_t next_ = 0;                     // the first byte not yet compressed
  std::vector<std::uint32_t> lastSeen_;      // by hash of four bytes, where they were last
  std::unique_ptr<Block> block_;
  std::uint32_t adlerLow_ = 1;
  std::uint32_t adlerHigh_ = 0;
};
