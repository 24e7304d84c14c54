#include "model/profile/profile_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/profile/cp932.h"
#include "model/profile/utf16_file.h"

namespace profile {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A blank that does not end a line: a CR does, alone or with an LF.
constexpr bool IsBlankWithinLine(char c) {
  return c != '\r' && IsBlank(c);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

constexpr bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

// Quote and blank bytes are below 0x40, so they are never trail bytes: looking at the first and
// last byte is looking at the first and last character.
bool IsQuotedPair(std::string_view text) {
  return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

// FNV-1a; cheap for the short names and keys of a profile.
struct Hasher {
  std::uint32_t value = 2166136261u;
  void operator()(char c) {
    value ^= static_cast<unsigned char>(c);
    value *= 16777619u;
  }
};

std::uint32_t HashFolded(std::string_view name) {
  Hasher h;
  cp932::ForEachFoldedByte(name, [&h](char c) { h(c); });
  return h.value;
}

std::uint32_t HashKey(std::string_view key) {
  Hasher h;
  for (char c : key) {
    h(c);
  }
  return h.value;
}

std::size_t SlotCountFor(std::size_t items) {
  std::size_t n = 8;
  while (n < items * 2) {
    n *= 2;
  }
  return n;
}

bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

ProfileText::ProfileText(ByteBuffer fileBytes) {
  if (fileBytes.size() >= kMaxBytes) {
    bytes_ = std::move(fileBytes);
    scanned_.store(true, std::memory_order_relaxed);
    return;
  }
  if (fileBytes.view().substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
    auto utf16 = std::make_shared<Utf16File>();
    bytes_ = ByteBuffer(DecodeUtf16Le(fileBytes.view(), utf16->offsetOf));
    utf16->file = std::move(fileBytes);
    utf16_ = std::move(utf16);
  } else {
    bytes_ = std::move(fileBytes);
    if (bytes().substr(0, kUtf8Mark.size()) == kUtf8Mark)
      textBegin_ = static_cast<std::uint32_t>(kUtf8Mark.size());
  }
  StartScan();
}

namespace {

// The offset of the first c in [pos, end), or end.
std::size_t NextOf(const char* data, std::size_t pos, std::size_t end, char c) {
  const void* at = std::memchr(data + pos, c, end - pos);
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - data) : end;
}

}  // namespace

ProfileText::LineSpan ProfileText::NextLine(LineCursor& lines) const {
  const char* const data = bytes().data();
  if (lines.lf == kNotSearched || lines.lf < lines.pos) {
    lines.lf = NextOf(data, lines.pos, lines.end, '\n');
  }
  if (lines.cr == kNotSearched || lines.cr < lines.pos) {
    lines.cr = NextOf(data, lines.pos, lines.end, '\r');
  }
  LineSpan line{lines.pos, lines.lf, lines.lf < lines.end ? lines.lf + 1 : lines.end};
  // A CR ends the line too: with the LF right after it, or alone.
  if (lines.cr < lines.lf) {
    line.contentEnd = lines.cr;
    line.lineEnd = lines.cr + 1 == lines.lf && lines.lf < lines.end ? lines.lf + 1 : lines.cr + 1;
  }
  lines.pos = line.lineEnd;
  return line;
}

std::string_view ProfileText::LineText(std::size_t pos, std::size_t contentEnd,
                                       bool mayHoldNul) const {
  const char* const data = bytes().data();
  std::size_t textEnd = contentEnd;
  if (mayHoldNul) {
    const void* nul = std::memchr(data + pos, '\0', contentEnd - pos);
    textEnd = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : contentEnd;
  }
  return TrimBlanks(std::string_view(data + pos, textEnd - pos));
}

void ProfileText::StartScan() {
  scan_ = {textBegin_, bytes().size()};
  if (scan_.pos >= scan_.end) {
    scanned_.store(true, std::memory_order_relaxed);
  }
}

// Only a line whose first byte after blanks is "[" can be a header, so the scan goes from one "["
// byte to the next, and the rest of a line whose first "[" is not its first character is passed
// over. Most lines hold no "[" at all; in Japanese text it is a common trail byte (of the long
// vowel mark), but then the line is left at its first one. A NUL before the "[" is not blank.
std::optional<ProfileText::SectionId> ProfileText::ScanToNextHeader() const {
  const char* const data = bytes().data();
  const std::size_t before = sections_.size();
  while (scan_.pos < scan_.end) {
    const std::size_t bracket = NextOf(data, scan_.pos, scan_.end, '[');
    if (bracket == scan_.end) {
      scan_.pos = scan_.end;
      break;
    }
    // scan_.pos is always where a line starts.
    std::size_t lineBegin = bracket;
    while (lineBegin > scan_.pos && IsBlankWithinLine(data[lineBegin - 1])) {
      --lineBegin;
    }
    if (lineBegin > scan_.pos && data[lineBegin - 1] != '\n' && data[lineBegin - 1] != '\r') {
      scan_.pos = bracket;
      NextLine(scan_);  // on to the start of the next line
      continue;
    }
    scan_.pos = lineBegin;
    const LineSpan line = NextLine(scan_);
    if (ParseHeaderLine(LineText(line.begin, line.contentEnd, true), line.begin, line.lineEnd)) {
      return sections_.size() > before ? static_cast<SectionId>(before) : kNone;
    }
  }
  scanned_.store(true, std::memory_order_release);
  return std::nullopt;
}

void ProfileText::ScanAll() const {
  if (scanned_.load(std::memory_order_acquire)) {
    return;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  while (ScanToNextHeader()) {
  }
}

bool ProfileText::ParseHeaderLine(std::string_view text, std::size_t lineBegin,
                                  std::size_t lineEnd) const {
  if (text.empty() || text.front() != '[') {
    return false;
  }
  const std::size_t close = cp932::FindClosingBracket(text.substr(1));
  if (close == std::string_view::npos) {
    return false;
  }
  if (current_ != kNone) {
    sections_[current_].bodyEnd = static_cast<std::uint32_t>(lineBegin);
  }
  const std::string_view name = TrimBlanks(text.substr(1, close));
  const std::uint32_t hash = HashFolded(name);
  if (LookupSection(name, hash) != kNone) {
    current_ = kNone;  // a repeated section: its lines are kept but not read
  } else {
    AddSection(name, hash, lineEnd);
  }
  return true;
}

void ProfileText::AddSection(std::string_view name, std::uint32_t hash, std::size_t lineEnd) const {
  current_ = static_cast<std::uint32_t>(sections_.size());
  const auto end = static_cast<std::uint32_t>(bytes().size());
  sections_.push_back({static_cast<std::uint32_t>(name.data() - bytes().data()),
                       static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(lineEnd),
                       end, hash});
  NewIndex(current_);
  // Kept up to date while scanning, so that a repeated header is recognised.
  if (sectionSlots_.size() < sections_.size() * 2) {
    sectionSlots_.assign(SlotCountFor(sections_.size()), 0);
    for (std::uint32_t i = 0; i < sections_.size(); ++i) {
      IndexSection(i);
    }
  } else {
    IndexSection(current_);
  }
}

void ProfileText::IndexSection(std::uint32_t section) const {
  const std::size_t mask = sectionSlots_.size() - 1;
  std::size_t slot = sections_[section].hash & mask;
  while (sectionSlots_[slot] != 0) {
    slot = (slot + 1) & mask;
  }
  sectionSlots_[slot] = section + 1;
}

bool ProfileText::Names(const Section& section, std::string_view name, std::uint32_t hash) const {
  return section.hash == hash &&
         cp932::EqualIgnoringAsciiCase(View(section.nameBegin, section.nameLength), name);
}

ProfileText::SectionId ProfileText::LookupSection(std::string_view name, std::uint32_t hash) const {
  if (sectionSlots_.empty()) {
    return kNone;
  }
  const std::size_t mask = sectionSlots_.size() - 1;
  for (std::size_t slot = hash & mask; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
    if (Names(sections_[sectionSlots_[slot] - 1], name, hash)) {
      return sectionSlots_[slot] - 1;
    }
  }
  return kNone;
}

ProfileText::SectionId ProfileText::FindSection(std::string_view name) const {
  const std::uint32_t hash = HashFolded(name);
  if (scanned_.load(std::memory_order_acquire)) {
    return LookupSection(name, hash);
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const SectionId found = LookupSection(name, hash); found != kNone) {
    return found;
  }
  // Not among the sections found so far: a header further on that names it is its first one.
  while (const std::optional<SectionId> added = ScanToNextHeader()) {
    if (*added != kNone && Names(sections_[*added], name, hash)) {
      return *added;
    }
  }
  return kNone;
}

namespace {

// Block k holds the sections from first << k - first on.
int BlockOf(std::uint32_t section, std::size_t first) {
  return std::bit_width(section / first + 1) - 1;
}

}  // namespace

ProfileText::SectionIndex& ProfileText::IndexAt(SectionId section) const {
  const int block = BlockOf(section, kFirstBlock);
  return blocks_[block][section - ((kFirstBlock << block) - kFirstBlock)];
}

ProfileText::SectionIndex& ProfileText::NewIndex(SectionId section) const {
  const int block = BlockOf(section, kFirstBlock);
  if (!blocks_[block]) {
    blocks_[block] = std::make_unique<SectionIndex[]>(kFirstBlock << block);
  }
  return IndexAt(section);
}

const ProfileText::SectionIndex& ProfileText::Indexed(SectionId section) const {
  SectionIndex& index = IndexAt(section);
  if (index.ready.load(std::memory_order_acquire)) {
    return index;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  while (!IsComplete(section) && ScanToNextHeader()) {
  }
  if (!index.ready.load(std::memory_order_relaxed)) {
    ParseEntries(sections_[section], index);
    index.ready.store(true, std::memory_order_release);
  }
  return index;
}

namespace {

// How the entry reader takes each byte. All of these are below 0x40, never a trail byte, so each
// such byte is a character of its own.
enum class ByteKind : std::uint8_t {
  kText,
  kEquals,     // "=": the first one ends the key
  kNul,        // ends the line's text; the bytes after it up to the line end are not read
  kLineBreak,  // CR or LF
};

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  kinds['='] = ByteKind::kEquals;
  kinds['\0'] = ByteKind::kNul;
  kinds['\r'] = ByteKind::kLineBreak;
  kinds['\n'] = ByteKind::kLineBreak;
  return kinds;
}();

ByteKind KindOf(char c) {
  return kByteKinds[static_cast<unsigned char>(c)];
}

constexpr std::size_t kNoEquals = SIZE_MAX;

// One line of a section's lines, as one walk over its bytes finds it.
struct EntryLine {
  std::size_t equals = kNoEquals;  // the first "=" of its text
  std::size_t textEnd = 0;         // its first NUL, or its content's end
  std::size_t contentEnd = 0;      // its CR or LF, or the end of the lines
  std::size_t next = 0;            // where the next line starts
};

// Skips sixteen bytes at a time (where SSE2 is at hand), then eight, while none of them is below
// 0x0E (which NUL, CR and LF are) or, when `equalsStops`, a "="; then the bytes before the first
// such one (for a word of eight, where the order of its bytes allows). What is left is for the
// caller to read byte by byte.
std::size_t SkipPlainBytes(const char* data, std::size_t i, std::size_t end, bool equalsStops) {
#if defined(__SSE2__)
  const __m128i lastControl = _mm_set1_epi8(0x0D);
  const __m128i equalsSign = _mm_set1_epi8('=');
  while (end - i >= 16) {
    __m128i bytes;
    std::memcpy(&bytes, data + i, sizeof bytes);
    // An unsigned byte is at most 0x0D where the smaller of it and 0x0D is itself.
    __m128i found = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
    if (equalsStops) {
      found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, equalsSign));
    }
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (mask != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
    i += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (end - i >= 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    std::uint64_t found = (word - kOnes * 0x0E) & ~word;  // a byte below 0x0E
    if (equalsStops) {
      const std::uint64_t equals = word ^ (kOnes * '=');
      found |= (equals - kOnes) & ~equals;  // a byte that is "="
    }
    found &= kHighBits;
    if (found != 0) {
      // The lowest byte marked is the first one that matches: a borrow reaches only the bytes
      // above the byte it starts from.
      if constexpr (std::endian::native == std::endian::little) {
        i += static_cast<std::size_t>(std::countr_zero(found)) / 8;
      }
      break;
    }
    i += 8;
  }
  return i;
}

EntryLine ReadEntryLine(const char* data, std::size_t pos, std::size_t end) {
  EntryLine line;
  std::size_t i = SkipPlainBytes(data, pos, end, true);
  while (i < end && KindOf(data[i]) == ByteKind::kText) {
    ++i;
  }
  if (i < end && KindOf(data[i]) == ByteKind::kEquals) {
    line.equals = i++;
    i = SkipPlainBytes(data, i, end, false);
    while (i < end && KindOf(data[i]) <= ByteKind::kEquals) {
      ++i;
    }
  }
  line.textEnd = i;
  while (i < end && KindOf(data[i]) != ByteKind::kLineBreak) {
    ++i;  // past a NUL and what follows it
  }
  line.contentEnd = i;
  // A CR ends the line too: with the LF right after it, or alone.
  if (i == end) {
    line.next = end;
  } else {
    line.next = data[i] == '\r' && i + 1 < end && data[i + 1] == '\n' ? i + 2 : i + 1;
  }
  return line;
}

}  // namespace

// Inline: it is called for every entry, and its arguments are at hand in the caller.
inline void ProfileText::AddEntry(SectionIndex& index, std::size_t textBegin, std::size_t equals,
                                  std::size_t textEnd, std::size_t contentEnd) const {
  const char* const data = bytes().data();
  std::size_t keyEnd = equals;
  while (keyEnd > textBegin && IsBlank(data[keyEnd - 1])) {
    --keyEnd;
  }
  std::size_t valueBegin = equals + 1;
  while (valueBegin < textEnd && IsBlank(data[valueBegin])) {
    ++valueBegin;
  }
  std::size_t valueEnd = textEnd;
  if (IsQuotedPair(std::string_view(data + valueBegin, valueEnd - valueBegin))) {
    ++valueBegin;
    --valueEnd;
  }
  // Where a new value goes: after the blanks that follow "=", which may run past the text's end.
  std::size_t rawBegin = equals + 1;
  while (rawBegin < contentEnd && IsBlank(data[rawBegin])) {
    ++rawBegin;
  }
  const std::string_view key(data + textBegin, keyEnd - textBegin);
  index.entries.push_back(
      {static_cast<std::uint32_t>(textBegin), static_cast<std::uint32_t>(key.size()),
       static_cast<std::uint32_t>(valueBegin), static_cast<std::uint32_t>(valueEnd - valueBegin),
       static_cast<std::uint32_t>(rawBegin), static_cast<std::uint32_t>(contentEnd), HashKey(key),
       false});
}

// The entries are read in one walk over the section's bytes, which finds each line's first "=",
// the NUL that may cut its text and its end together; most lines are short, and searching for
// each of those separately cost more than the walk.
void ProfileText::ParseEntries(const Section& section, SectionIndex& index) const {
  const char* const data = bytes().data();
  index.insertAt = section.bodyBegin;
  // Room for an entry per 32 bytes, as far as 256, so that the list seldom has to grow.
  index.entries.reserve(std::min<std::size_t>((section.bodyEnd - section.bodyBegin) / 32 + 1, 256));
  std::size_t pos = section.bodyBegin;
  while (pos < section.bodyEnd) {
    const EntryLine line = ReadEntryLine(data, pos, section.bodyEnd);
    // The line's text without the blanks around it; neither end is a "=".
    std::size_t begin = pos;
    while (begin < line.textEnd && IsBlank(data[begin])) {
      ++begin;
    }
    std::size_t end = line.textEnd;
    while (end > begin && IsBlank(data[end - 1])) {
      --end;
    }
    pos = line.next;
    if (begin == end || data[begin] == ';') {
      continue;  // blank or a comment
    }
    index.insertAt = static_cast<std::uint32_t>(line.next);
    if (line.equals != kNoEquals) {
      AddEntry(index, begin, line.equals, end, line.contentEnd);
    }
  }
  BuildEntryIndex(index);
}

void ProfileText::BuildEntryIndex(SectionIndex& index) const {
  index.slots.assign(SlotCountFor(index.entries.size()), 0);
  const std::size_t mask = index.slots.size() - 1;
  for (std::uint32_t i = 0; i < index.entries.size(); ++i) {
    Entry& e = index.entries[i];
    const std::string_view key = View(e.keyBegin, e.keyLength);
    std::size_t slot = e.hash & mask;
    for (; index.slots[slot] != 0; slot = (slot + 1) & mask) {
      const Entry& other = index.entries[index.slots[slot] - 1];
      if (other.hash == e.hash && View(other.keyBegin, other.keyLength) == key) {
        e.shadowed = true;
        break;
      }
    }
    if (!e.shadowed) {
      index.slots[slot] = i + 1;
    }
  }
}

std::uint32_t ProfileText::FindEntry(const SectionIndex& index, std::string_view key) const {
  const std::uint32_t hash = HashKey(key);
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t slot = hash & mask; index.slots[slot] != 0; slot = (slot + 1) & mask) {
    const Entry& e = index.entries[index.slots[slot] - 1];
    if (e.hash == hash && View(e.keyBegin, e.keyLength) == key) {
      return index.slots[slot] - 1;
    }
  }
  return kNone;
}

std::optional<std::string_view> ProfileText::Find(SectionId section, std::string_view key) const {
  if (section == kNone) {
    return std::nullopt;
  }
  const SectionIndex& index = Indexed(section);
  const std::uint32_t i = FindEntry(index, key);
  if (i == kNone) {
    return std::nullopt;
  }
  const Entry& e = index.entries[i];
  return View(e.valueBegin, e.valueLength);
}

std::string_view ProfileText::LineEndAt(std::size_t offset) const {
  const std::string_view b = bytes();
  if (offset > textBegin_ && b[offset - 1] == '\n') {
    return offset > textBegin_ + 1 && b[offset - 2] == '\r' ? "\r\n" : "\n";
  }
  if (offset > textBegin_ && b[offset - 1] == '\r') {
    return "\r";
  }
  const std::size_t end = b.find_first_of("\r\n", textBegin_);
  if (end == std::string_view::npos) {
    return kDefaultLineEnd;
  }
  if (b[end] == '\n') {
    return "\n";
  }
  return end + 1 < b.size() && b[end + 1] == '\n' ? "\r\n" : "\r";
}

ProfileText::Edit ProfileText::EditFor(std::string_view section, std::string_view key,
                                       std::string_view value) const {
  const std::string_view b = bytes();
  const std::string encoded = EncodeValue(value);
  const std::uint32_t s = FindSection(section);
  const SectionIndex* index = s == kNone ? nullptr : &Indexed(s);
  const std::uint32_t e = index ? FindEntry(*index, key) : kNone;
  Edit edit;
  if (e != kNone) {
    const Entry& entry = index->entries[e];
    edit.begin = entry.rawValueBegin;
    edit.end = entry.contentEnd;
    edit.text = encoded;
    edit.section = s;
    edit.entry = e;
    return edit;
  }
  const auto endsLine = [&b](std::size_t at) {
    return at > 0 && (b[at - 1] == '\n' || b[at - 1] == '\r');
  };
  if (index) {
    const std::size_t at = index->insertAt;
    const std::string_view lineEnd = LineEndAt(at);
    edit.begin = edit.end = static_cast<std::uint32_t>(at);
    if (!endsLine(at)) {
      edit.text.append(lineEnd);
    }
    edit.text.append(key).append("=").append(encoded);
    if (endsLine(at)) {
      edit.text.append(lineEnd);
    }
    return edit;
  }
  const std::string_view lineEnd = LineEndAt(b.size());
  edit.begin = edit.end = static_cast<std::uint32_t>(b.size());
  if (b.size() > textBegin_ && !endsLine(b.size())) {
    edit.text.append(lineEnd);
  }
  edit.text.append("[").append(section).append("]").append(lineEnd);
  edit.text.append(key).append("=").append(encoded).append(lineEnd);
  return edit;
}

std::optional<ByteBuffer> ProfileText::FileWith(const Edit& edit) const {
  std::string_view file = bytes();
  std::size_t begin = edit.begin, end = edit.end;
  std::string_view text = edit.text;
  std::optional<std::string> utf16;
  if (utf16_) {
    utf16 = EncodeUtf16Le(edit.text);
    if (!utf16) {
      return std::nullopt;
    }
    file = utf16_->file.view();
    begin = utf16_->offsetOf[begin];
    end = utf16_->offsetOf[end];
    text = *utf16;
  }
  ByteBuffer out = ByteBuffer::Uninitialized(file.size() - (end - begin) + text.size());
  char* at = out.data();
  const auto put = [&at](std::string_view piece) {
    if (!piece.empty()) {
      std::memcpy(at, piece.data(), piece.size());
      at += piece.size();
    }
  };
  put(file.substr(0, begin));
  put(text);
  put(file.substr(end));
  return out;
}

std::shared_ptr<const ProfileText> ProfileText::After(const Edit& edit, ByteBuffer file) const {
  if (edit.entry == kNone || utf16_ || file.size() >= kMaxBytes) {
    return std::make_shared<const ProfileText>(std::move(file));
  }
  ScanAll();
  std::shared_ptr<ProfileText> next(new ProfileText());
  next->bytes_ = std::move(file);
  next->textBegin_ = textBegin_;
  next->sections_ = sections_;
  next->sectionSlots_ = sectionSlots_;
  const std::uint32_t oldEnd = edit.end;
  const auto newEnd = static_cast<std::uint32_t>(edit.begin + edit.text.size());
  const auto shift = [oldEnd, newEnd](std::uint32_t& offset) {
    if (offset >= oldEnd) {
      offset = offset - oldEnd + newEnd;
    }
  };
  for (Section& s : next->sections_) {
    shift(s.nameBegin);
    shift(s.bodyBegin);
    shift(s.bodyEnd);
  }
  // The entries of the sections read so far are taken over; the others are read from the new
  // bytes at their first lookup, as in a fresh text.
  for (SectionId i = 0; i < sections_.size(); ++i) {
    const SectionIndex& old = i == edit.section ? Indexed(i) : IndexAt(i);
    SectionIndex& index = next->NewIndex(i);
    if (!old.ready.load(std::memory_order_acquire)) {
      continue;
    }
    index.entries = old.entries;
    index.slots = old.slots;
    index.insertAt = old.insertAt;
    shift(index.insertAt);
    for (Entry& e : index.entries) {
      shift(e.keyBegin);
      shift(e.valueBegin);
      shift(e.rawValueBegin);
      shift(e.contentEnd);
    }
    index.ready.store(true, std::memory_order_relaxed);
  }
  next->scanned_.store(true, std::memory_order_relaxed);
  // The edited value reads back as the parser would read it.
  Entry& e = next->IndexAt(edit.section).entries[edit.entry];
  std::string_view value = TrimBlanks(edit.text);
  if (IsQuotedPair(value)) {
    value = value.substr(1, value.size() - 2);
  }
  e.rawValueBegin = edit.begin;
  e.contentEnd = newEnd;
  e.valueBegin = edit.begin + static_cast<std::uint32_t>(value.data() - edit.text.data());
  e.valueLength = static_cast<std::uint32_t>(value.size());
  return next;
}

bool ProfileText::CanStore(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) {
    return false;
  }
  // "[" + section + "]" must close at the last byte: no "]" of its own inside, and no lead byte
  // at the end that would take the "]" as its trail byte.
  const std::string header = std::string(section) + "]";
  if (cp932::FindClosingBracket(header) != section.size()) {
    return false;
  }
  // The reader trims blanks around a name inside its brackets.
  if (!section.empty() && (IsBlank(section.front()) || IsBlank(section.back()))) {
    return false;
  }
  return !key.empty() && key.find('=') == std::string_view::npos && !IsBlank(key.front()) &&
         !IsBlank(key.back()) && key.front() != ';' && key.front() != '[';
}

std::string ProfileText::EncodeValue(std::string_view value) {
  const bool quote =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuotedPair(value));
  if (!quote) {
    return std::string(value);
  }
  std::string out;
  out.reserve(value.size() + 2);
  out.append("\"").append(value).append("\"");
  return out;
}

}  // namespace profile
