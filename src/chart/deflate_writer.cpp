#include "chart/deflate_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kWindow = 32768;  // the farthest a match may reach back
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// A four-byte match found through the table is taken from this length on; shorter ones cost
// about as many bits as their literals.
constexpr std::size_t kMinSeenMatch = 4;
// The buffer holds the window and two more windows of new bytes before it is shifted.
constexpr std::size_t kBufferBytes = 3 * kWindow;
constexpr int kHashBits = 13;
constexpr std::uint32_t kNowhere = 0xFFFFFFFF;
// Symbols a block holds before it is written; each block has a code table of its own.
constexpr std::size_t kBlockSymbols = 16384;
constexpr std::uint32_t kMatchFlag = 0x80000000;

constexpr int kLiteralCodes = 286;  // 256 bytes, the end of a block, 29 lengths
constexpr int kDistanceCodes = 30;
constexpr int kLengthCodes = 19;  // of the code lengths themselves
constexpr int kEndOfBlock = 256;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxLengthCodeBits = 7;
// The order in which the lengths of the code-length codes are stored.
constexpr std::array<int, kLengthCodes> kLengthCodeOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr std::uint32_t kAdlerModulus = 65521;
constexpr std::size_t kAdlerRun = 5552;  // bytes summed before the sums could overflow

std::uint32_t FourBytes(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::size_t HashOf(const unsigned char* at) {
  return (FourBytes(at) * 0x9E3779B1U) >> (32 - kHashBits);
}

// How many of the first `most` bytes at `a` and `b` are the same; `b` may overlap `a`.
std::size_t CommonLength(const unsigned char* a, const unsigned char* b, std::size_t most) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n + 8 <= most; n += 8) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y)
        return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
    }
  }
  while (n < most && a[n] == b[n])
    ++n;
  return n;
}

// A length of 3 to 258 as its code (257 to 285), its extra bits and their value.
struct CodeAndExtra {
  int code;
  int bits;
  std::uint32_t extra;
};

CodeAndExtra LengthCode(std::size_t length) {
  const auto x = static_cast<std::uint32_t>(length - kMinMatch);
  if (length == kMaxMatch)
    return {285, 0, 0};
  if (x < 8)
    return {257 + static_cast<int>(x), 0, 0};
  const int top = std::bit_width(x) - 1;
  const int bits = top - 2;
  return {257 + 4 * (top - 1) + static_cast<int>((x >> bits) & 3), bits, x & ((1U << bits) - 1)};
}

// A distance of 1 to 32768 as its code (0 to 29), its extra bits and their value.
CodeAndExtra DistanceCode(std::size_t distance) {
  const auto x = static_cast<std::uint32_t>(distance - 1);
  if (x < 4)
    return {static_cast<int>(x), 0, 0};
  const int top = std::bit_width(x) - 1;
  const int bits = top - 1;
  return {2 * top + static_cast<int>((x >> bits) & 1), bits, x & ((1U << bits) - 1)};
}

// Bits into bytes, the first bit the lowest, as deflate stores them.
class BitSink {
 public:
  explicit BitSink(std::vector<unsigned char>& out) : out_(out) {}
  void Put(std::uint32_t value, int count) {
    bits_ |= static_cast<std::uint64_t>(value) << held_;
    held_ += count;
    if (held_ >= 32) {
      for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<unsigned char>(bits_ >> (8 * i)));
      bits_ >>= 32;
      held_ -= 32;
    }
  }
  // Pads the last byte with zeros.
  void Align() {
    for (; held_ > 0; held_ -= 8) {
      out_.push_back(static_cast<unsigned char>(bits_));
      bits_ >>= 8;
    }
    held_ = 0;
    bits_ = 0;
  }

 private:
  std::vector<unsigned char>& out_;
  std::uint64_t bits_ = 0;
  int held_ = 0;
};

// The canonical codes of `lengths`, bit-reversed to be written lowest bit first.
void CanonicalCodes(std::span<const std::uint8_t> lengths, std::span<std::uint16_t> codes) {
  std::array<std::uint32_t, kMaxCodeBits + 2> perLength{};
  for (const std::uint8_t length : lengths)
    ++perLength[length];
  perLength[0] = 0;
  std::array<std::uint32_t, kMaxCodeBits + 2> nextCode{};
  for (std::size_t bits = 1, code = 0; bits <= kMaxCodeBits; ++bits) {
    code = (code + perLength[bits - 1]) << 1;
    nextCode[bits] = static_cast<std::uint32_t>(code);
  }
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    const int bits = lengths[s];
    if (bits == 0)
      continue;
    const std::uint32_t code = nextCode[static_cast<std::size_t>(bits)]++;
    std::uint32_t reversed = 0;
    for (int i = 0; i < bits; ++i)
      reversed |= ((code >> i) & 1) << (bits - 1 - i);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
}

// A code table: its lengths and codes by symbol.
template <int kSymbols>
struct Code {
  std::array<std::uint8_t, kSymbols> lengths{};
  std::array<std::uint16_t, kSymbols> codes{};
  void Make(std::span<const std::uint32_t> frequency, int limit) {
    DeflateCodeLengths(frequency, limit, lengths);
    CanonicalCodes(lengths, codes);
  }
  void Put(BitSink& sink, int symbol) const {
    sink.Put(codes[static_cast<std::size_t>(symbol)], lengths[static_cast<std::size_t>(symbol)]);
  }
};

// A code length or a run of them as the header stores it: 0 to 15, 16 (the last length 3 to 6
// times more), 17 (3 to 10 zeros) or 18 (11 to 138 zeros), with its extra bits.
struct LengthStep {
  int symbol;
  int bits;
  std::uint32_t extra;
};

std::vector<LengthStep> LengthSteps(std::span<const std::uint8_t> lengths) {
  std::vector<LengthStep> steps;
  for (std::size_t i = 0; i < lengths.size();) {
    const int length = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == length)
      ++run;
    i += run;
    if (length == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138))
        steps.push_back({18, 7, static_cast<std::uint32_t>(std::min<std::size_t>(run, 138) - 11)});
      if (run >= 3) {
        steps.push_back({17, 3, static_cast<std::uint32_t>(run - 3)});
        run = 0;
      }
    } else {
      steps.push_back({length, 0, 0});
      for (--run; run >= 3; run -= std::min<std::size_t>(run, 6))
        steps.push_back({16, 2, static_cast<std::uint32_t>(std::min<std::size_t>(run, 6) - 3)});
    }
    for (; run > 0; --run)
      steps.push_back({length, 0, 0});
  }
  return steps;
}

// Adds `bytes` to the Adler-32 sums `low` and `high` (each below the modulus).
void AddToChecksum(std::span<const unsigned char> bytes, std::uint32_t& low, std::uint32_t& high) {
  while (!bytes.empty()) {
    std::span<const unsigned char> run = bytes.first(std::min(kAdlerRun, bytes.size()));
    bytes = bytes.subspan(run.size());
    std::uint64_t a = low;
    std::uint64_t b = high;
#if defined(__SSE2__)
    // Sixteen bytes at a time: b gains 16 a for each group, and each byte times its distance
    // from the group's end; the sums of the groups before each one make up the former.
    const std::size_t grouped = run.size() / 16 * 16;
    if (grouped != 0) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
      const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
      __m128i sum = zero;
      __m128i sumsBefore = zero;
      __m128i weighted = zero;
      for (std::size_t at = 0; at < grouped; at += 16) {
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.data() + at));
        sumsBefore = _mm_add_epi32(sumsBefore, sum);
        sum = _mm_add_epi32(sum, _mm_sad_epu8(group, zero));
        weighted =
            _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(group, zero), firstWeights));
        weighted =
            _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(group, zero), lastWeights));
      }
      auto total = [](__m128i lanes) {
        std::array<std::uint32_t, 4> parts{};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(parts.data()), lanes);
        return std::uint64_t{parts[0]} + parts[1] + parts[2] + parts[3];
      };
      b += grouped * a + 16 * total(sumsBefore) + total(weighted);
      a += total(sum);
      run = run.subspan(grouped);
    }
#endif
    for (const unsigned char byte : run) {
      a += byte;
      b += a;
    }
    low = static_cast<std::uint32_t>(a % kAdlerModulus);
    high = static_cast<std::uint32_t>(b % kAdlerModulus);
  }
}
}  // namespace

void DeflateCodeLengths(std::span<const std::uint32_t> frequency, int limit,
                        std::span<std::uint8_t> lengths) {
  std::fill(lengths.begin(), lengths.end(), 0);
  std::vector<std::pair<std::uint32_t, int>> leaves;  // frequency, symbol
  for (std::size_t s = 0; s < frequency.size(); ++s) {
    if (frequency[s] != 0)
      leaves.emplace_back(frequency[s], static_cast<int>(s));
  }
  // One symbol or none still makes a code of two.
  for (int s = 0; leaves.size() < 2; ++s) {
    if (frequency[static_cast<std::size_t>(s)] == 0)
      leaves.emplace_back(0, s);
  }
  std::sort(leaves.begin(), leaves.end());
  // Two queues: the leaves in order, then the merged nodes, which come out in order too.
  const std::size_t count = leaves.size();
  std::vector<std::uint64_t> weight(2 * count - 1);
  std::vector<std::size_t> parent(2 * count - 1, 0);
  for (std::size_t i = 0; i < count; ++i)
    weight[i] = leaves[i].first;
  std::size_t leaf = 0;
  std::size_t merged = count;
  auto lightest = [&](std::size_t made) {
    if (leaf < count && (merged >= made || weight[leaf] <= weight[merged]))
      return leaf++;
    return merged++;
  };
  for (std::size_t made = count; made < 2 * count - 1; ++made) {
    const std::size_t a = lightest(made);
    const std::size_t b = lightest(made);
    weight[made] = weight[a] + weight[b];
    parent[a] = made;
    parent[b] = made;
  }
  // Depths from the root down: a node's parent is always made after it.
  std::vector<std::size_t> depth(2 * count - 1, 0);
  std::vector<int> perLength(2 * count, 0);
  for (std::size_t node = 2 * count - 2; node-- > 0;)
    depth[node] = depth[parent[node]] + 1;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    ++perLength[depth[i]];
    longest = std::max(longest, depth[i]);
  }
  // Too long codes: two leaves at the deepest level leave it, one a level up and one beside a
  // leaf that moves a level down; the code stays complete.
  const auto most = static_cast<std::size_t>(limit);
  for (std::size_t bits = longest; bits > most; --bits) {
    while (perLength[bits] > 0) {
      std::size_t shorter = bits - 2;
      while (perLength[shorter] == 0)
        --shorter;
      perLength[bits] -= 2;
      perLength[bits - 1] += 1;
      perLength[shorter + 1] += 2;
      perLength[shorter] -= 1;
    }
  }
  // The rarest symbols get the longest codes.
  std::size_t next = 0;
  for (std::size_t bits = std::min(longest, most); bits >= 1; --bits) {
    for (int n = perLength[bits]; n > 0; --n)
      lengths[static_cast<std::size_t>(leaves[next++].second)] = static_cast<std::uint8_t>(bits);
  }
}

// The symbols of one block as they are found: a literal byte, or kMatchFlag with the length less
// 3 and the distance less 1; and how often each code occurs.
struct DeflateWriter::Block {
  explicit Block(std::vector<unsigned char>& out) : sink(out) { symbols.reserve(kBlockSymbols); }

  void Literal(unsigned char byte) {
    symbols.push_back(byte);
    ++literalCounts[byte];
  }
  void Match(std::size_t length, std::size_t distance) {
    symbols.push_back(kMatchFlag | static_cast<std::uint32_t>((length - kMinMatch) << 15) |
                      static_cast<std::uint32_t>(distance - 1));
    ++literalCounts[static_cast<std::size_t>(LengthCode(length).code)];
    ++distanceCounts[static_cast<std::size_t>(DistanceCode(distance).code)];
  }
  bool Full() const { return symbols.size() >= kBlockSymbols; }

  // Writes the block with codes of its own, as the last one when `last`.
  void Write(bool last) {
    ++literalCounts[kEndOfBlock];
    Code<kLiteralCodes> literals;
    Code<kDistanceCodes> distances;
    literals.Make(literalCounts, kMaxCodeBits);
    distances.Make(distanceCounts, kMaxCodeBits);
    sink.Put(last ? 1 : 0, 1);
    sink.Put(2, 2);  // compressed with its own codes
    WriteCodes(literals.lengths, distances.lengths);
    for (const std::uint32_t symbol : symbols) {
      if ((symbol & kMatchFlag) == 0) {
        literals.Put(sink, static_cast<int>(symbol));
        continue;
      }
      const CodeAndExtra length = LengthCode(((symbol >> 15) & 0xFF) + kMinMatch);
      const CodeAndExtra distance = DistanceCode((symbol & 0x7FFF) + 1);
      literals.Put(sink, length.code);
      sink.Put(length.extra, length.bits);
      distances.Put(sink, distance.code);
      sink.Put(distance.extra, distance.bits);
    }
    literals.Put(sink, kEndOfBlock);
    symbols.clear();
    literalCounts.fill(0);
    distanceCounts.fill(0);
  }

  // The header's counts and the two tables' code lengths, themselves Huffman coded.
  void WriteCodes(std::span<const std::uint8_t> literal, std::span<const std::uint8_t> distance) {
    std::size_t literalsUsed = kLiteralCodes;
    while (literalsUsed > kEndOfBlock + 1 && literal[literalsUsed - 1] == 0)
      --literalsUsed;
    std::size_t distancesUsed = kDistanceCodes;
    while (distancesUsed > 1 && distance[distancesUsed - 1] == 0)
      --distancesUsed;
    std::vector<std::uint8_t> all(literal.begin(), literal.begin() + literalsUsed);
    all.insert(all.end(), distance.begin(), distance.begin() + distancesUsed);
    const std::vector<LengthStep> steps = LengthSteps(all);
    std::array<std::uint32_t, kLengthCodes> counts{};
    for (const LengthStep& step : steps)
      ++counts[static_cast<std::size_t>(step.symbol)];
    Code<kLengthCodes> code;
    code.Make(counts, kMaxLengthCodeBits);
    std::size_t stored = kLengthCodes;
    while (stored > 4 && code.lengths[static_cast<std::size_t>(kLengthCodeOrder[stored - 1])] == 0)
      --stored;
    sink.Put(static_cast<std::uint32_t>(literalsUsed - 257), 5);
    sink.Put(static_cast<std::uint32_t>(distancesUsed - 1), 5);
    sink.Put(static_cast<std::uint32_t>(stored - 4), 4);
    for (std::size_t k = 0; k < stored; ++k)
      sink.Put(code.lengths[static_cast<std::size_t>(kLengthCodeOrder[k])], 3);
    for (const LengthStep& step : steps) {
      code.Put(sink, step.symbol);
      sink.Put(step.extra, step.bits);
    }
  }

  BitSink sink;
  std::vector<std::uint32_t> symbols;
  std::array<std::uint32_t, kLiteralCodes> literalCounts{};
  std::array<std::uint32_t, kDistanceCodes> distanceCounts{};
};

DeflateWriter::DeflateWriter(std::vector<unsigned char>& out)
    : out_(out),
      buffer_(new unsigned char[kBufferBytes]),
      lastSeen_(std::size_t{1} << kHashBits, kNowhere),
      block_(std::make_unique<Block>(out)) {
  // Deflate with a 32 KB window, the fastest level's flags.
  out_.push_back(0x78);
  out_.push_back(0x01);
}

DeflateWriter::~DeflateWriter() = default;

void DeflateWriter::Add(std::span<const unsigned char> bytes) {
  AddToChecksum(bytes, adlerLow_, adlerHigh_);
  while (!bytes.empty()) {
    if (end_ - base_ == kBufferBytes) {
      Compress(end_ - kMaxMatch);
      KeepWindowOnly();
    }
    const std::size_t room = kBufferBytes - (end_ - base_);
    const std::size_t taken = std::min(room, bytes.size());
    std::memcpy(buffer_.get() + (end_ - base_), bytes.data(), taken);
    end_ += taken;
    bytes = bytes.subspan(taken);
  }
}

void DeflateWriter::Finish() {
  Compress(end_);
  block_->Write(true);
  block_->sink.Align();
  for (const std::uint32_t part : {adlerHigh_, adlerLow_}) {
    out_.push_back(static_cast<unsigned char>(part >> 8));
    out_.push_back(static_cast<unsigned char>(part));
  }
}

void DeflateWriter::KeepWindowOnly() {
  const std::size_t keepFrom = next_ > base_ + kWindow ? next_ - kWindow : base_;
  std::memmove(buffer_.get(), buffer_.get() + (keepFrom - base_), end_ - keepFrom);
  base_ = keepFrom;
}

void DeflateWriter::MatchAt(std::size_t position, std::size_t available, std::size_t& length,
                            std::size_t& distance) {
  const unsigned char* here = buffer_.get() + (position - base_);
  length = 0;
  distance = 0;
  // A run of the byte before, the board's unchanged rows and flat areas.
  if (position > base_ && available >= kMinMatch) {
    const std::size_t run = CommonLength(here, here - 1, available);
    if (run >= kMinMatch) {
      length = run;
      distance = 1;
    }
  }
  if (length == available || available < kMinSeenMatch)
    return;
  std::uint32_t& seen = lastSeen_[HashOf(here)];
  const std::size_t before = seen;
  seen = static_cast<std::uint32_t>(position);
  if (before == kNowhere || before < base_ || position - before > kWindow)
    return;
  const std::size_t common = CommonLength(here, buffer_.get() + (before - base_), available);
  if (common >= kMinSeenMatch && common > length) {
    length = common;
    distance = position - before;
  }
}

void DeflateWriter::Compress(std::size_t until) {
  const unsigned char* bytes = buffer_.get();
  while (next_ < until) {
    std::size_t length = 0;
    std::size_t distance = 0;
    MatchAt(next_, std::min(kMaxMatch, end_ - next_), length, distance);
    if (length >= kMinMatch) {
      block_->Match(length, distance);
      next_ += length;
    } else {
      block_->Literal(bytes[next_ - base_]);
      ++next_;
    }
    if (block_->Full())
      block_->Write(false);
  }
}
