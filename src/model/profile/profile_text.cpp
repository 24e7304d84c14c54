#include "model/profile/profile_text.h"

#include <cstring>

#include "model/profile/cp932.h"
#include "model/profile/utf16_file.h"

namespace profile {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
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
  if (bytes_.size() > 0) {
    Parse();
  }
}

ProfileText::LineSpan ProfileText::LineAt(std::size_t pos, std::size_t end) const {
  const char* const data = bytes().data();
  const auto* nl = static_cast<const char*>(std::memchr(data + pos, '\n', end - pos));
  LineSpan line;
  line.contentEnd = nl ? static_cast<std::size_t>(nl - data) : end;
  line.lineEnd = nl ? line.contentEnd + 1 : end;
  // A CR ends the line too: with the LF after it, or alone. Where every CR has an LF after it,
  // only the byte before the LF can be one.
  if (!loneCr_) {
    if (hasCr_ && nl && line.contentEnd > pos && data[line.contentEnd - 1] == '\r') {
      --line.contentEnd;
    }
    return line;
  }
  if (const void* cr = std::memchr(data + pos, '\r', line.contentEnd - pos)) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    line.lineEnd = at + 1 == line.contentEnd && nl ? line.lineEnd : at + 1;
    line.contentEnd = at;
  }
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

template <typename Fn>
void ProfileText::ForEachLine(std::size_t pos, std::size_t end, Fn&& fn) const {
  const bool mayHoldNul = std::memchr(bytes().data() + pos, '\0', end - pos) != nullptr;
  while (pos < end) {
    const LineSpan line = LineAt(pos, end);
    if (!fn(LineText(pos, line.contentEnd, mayHoldNul), pos, line.contentEnd, line.lineEnd)) {
      return;
    }
    pos = line.lineEnd;
  }
}

void ProfileText::FindCarriageReturns() {
  const char* const data = bytes().data();
  const std::size_t size = bytes().size();
  for (const char* cr = static_cast<const char*>(std::memchr(data, '\r', size)); cr != nullptr;
       cr = static_cast<const char*>(std::memchr(cr + 1, '\r', size - (cr + 1 - data)))) {
    hasCr_ = true;
    if (cr + 1 == data + size || cr[1] != '\n') {
      loneCr_ = true;
      return;
    }
  }
}

// Finds the section headers only; a section's entries are read at its first lookup. (Looking
// for "[" bytes instead of line starts would be slower: "[" is the trail byte of the long vowel
// mark, common in Japanese notes.) Only a line whose first byte after blanks is "[" can be a
// header, so only such a line is looked at further; a NUL before that byte would not be blank.
void ProfileText::Parse() {
  const char* const data = bytes().data();
  const std::size_t size = bytes().size();
  FindCarriageReturns();
  for (std::size_t pos = textBegin_; pos < size;) {
    const LineSpan line = LineAt(pos, size);
    std::size_t first = pos;
    while (first < line.contentEnd && IsBlank(data[first])) {
      ++first;
    }
    if (first < line.contentEnd && data[first] == '[') {
      ParseHeaderLine(LineText(pos, line.contentEnd, true), pos, line.lineEnd);
    }
    pos = line.lineEnd;
  }
  indexes_.resize(sections_.size());
  indexed_ = std::make_unique<std::atomic<bool>[]>(sections_.size());
}

void ProfileText::ParseHeaderLine(std::string_view text, std::size_t lineBegin,
                                  std::size_t lineEnd) {
  if (text.empty() || text.front() != '[') {
    return;
  }
  const std::size_t close = cp932::FindClosingBracket(text.substr(1));
  if (close == std::string_view::npos) {
    return;
  }
  if (current_ != kNone) {
    sections_[current_].bodyEnd = static_cast<std::uint32_t>(lineBegin);
  }
  ParseHeader(TrimBlanks(text.substr(1, close)), lineEnd);
}

void ProfileText::ParseHeader(std::string_view name, std::size_t lineEnd) {
  if (FindSection(name) != kNone) {
    current_ = kNone;  // a repeated section: its lines are kept but not read
    return;
  }
  current_ = static_cast<std::uint32_t>(sections_.size());
  const auto end = static_cast<std::uint32_t>(bytes().size());
  sections_.push_back({static_cast<std::uint32_t>(name.data() - bytes().data()),
                       static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(lineEnd),
                       end, HashFolded(name)});
  // Kept up to date while parsing, so that a repeated header is recognised.
  if (sectionSlots_.size() < sections_.size() * 2) {
    sectionSlots_.assign(SlotCountFor(sections_.size()), 0);
    for (std::uint32_t i = 0; i < sections_.size(); ++i) {
      IndexSection(i);
    }
  } else {
    IndexSection(current_);
  }
}

void ProfileText::IndexSection(std::uint32_t section) {
  const std::size_t mask = sectionSlots_.size() - 1;
  std::size_t slot = sections_[section].hash & mask;
  while (sectionSlots_[slot] != 0) {
    slot = (slot + 1) & mask;
  }
  sectionSlots_[slot] = section + 1;
}

const ProfileText::SectionIndex& ProfileText::Indexed(SectionId section) const {
  if (!indexed_[section].load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(indexMutex_);
    if (!indexed_[section].load(std::memory_order_relaxed)) {
      ParseEntries(section);
      indexed_[section].store(true, std::memory_order_release);
    }
  }
  return indexes_[section];
}

void ProfileText::ParseEntries(SectionId section) const {
  SectionIndex& index = indexes_[section];
  const Section& s = sections_[section];
  index.insertAt = s.bodyBegin;
  ForEachLine(s.bodyBegin, s.bodyEnd,
              [&](std::string_view text, std::size_t, std::size_t contentEnd, std::size_t lineEnd) {
                if (!text.empty() && text.front() != ';') {
                  ParseEntry(index, text, contentEnd);
                  index.insertAt = static_cast<std::uint32_t>(lineEnd);
                }
                return true;
              });
  BuildEntryIndex(index);
}

void ProfileText::ParseEntry(SectionIndex& index, std::string_view text,
                             std::size_t contentEnd) const {
  // "=" is below 0x40, never a trail byte, so the first "=" byte is the first "=" character.
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    return;
  }
  const std::string_view key = TrimBlanks(text.substr(0, eq));
  const std::string_view rest = text.substr(eq + 1);
  std::string_view value = TrimBlanks(rest);
  if (IsQuotedPair(value)) {
    value = value.substr(1, value.size() - 2);
  }
  const char* const data = bytes().data();
  // Where a new value goes: after the blanks that follow "=", which may run past the text's end.
  std::size_t rawBegin = static_cast<std::size_t>(rest.data() - data);
  while (rawBegin < contentEnd && IsBlank(data[rawBegin])) {
    ++rawBegin;
  }
  index.entries.push_back(
      {static_cast<std::uint32_t>(key.data() - data), static_cast<std::uint32_t>(key.size()),
       static_cast<std::uint32_t>(value.data() - data), static_cast<std::uint32_t>(value.size()),
       static_cast<std::uint32_t>(rawBegin), static_cast<std::uint32_t>(contentEnd), 0, false});
}

void ProfileText::BuildEntryIndex(SectionIndex& index) const {
  index.slots.assign(SlotCountFor(index.entries.size()), 0);
  const std::size_t mask = index.slots.size() - 1;
  for (std::uint32_t i = 0; i < index.entries.size(); ++i) {
    Entry& e = index.entries[i];
    const std::string_view key = View(e.keyBegin, e.keyLength);
    e.hash = HashKey(key);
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

ProfileText::SectionId ProfileText::FindSection(std::string_view name) const {
  if (sectionSlots_.empty()) {
    return kNone;
  }
  const std::uint32_t hash = HashFolded(name);
  const std::size_t mask = sectionSlots_.size() - 1;
  for (std::size_t slot = hash & mask; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
    const Section& s = sections_[sectionSlots_[slot] - 1];
    if (s.hash == hash && cp932::EqualIgnoringAsciiCase(View(s.nameBegin, s.nameLength), name)) {
      return sectionSlots_[slot] - 1;
    }
  }
  return kNone;
}

std::uint32_t ProfileText::FindEntry(std::uint32_t section, std::string_view key) const {
  if (section == kNone) {
    return kNone;
  }
  const SectionIndex& index = Indexed(section);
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
  const std::uint32_t i = FindEntry(section, key);
  if (i == kNone) {
    return std::nullopt;
  }
  const Entry& e = Indexed(section).entries[i];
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
  const std::uint32_t e = FindEntry(s, key);
  Edit edit;
  if (e != kNone) {
    const Entry& entry = Indexed(s).entries[e];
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
  if (s != kNone) {
    const std::size_t at = Indexed(s).insertAt;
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
  std::shared_ptr<ProfileText> next(new ProfileText());
  next->bytes_ = std::move(file);
  next->textBegin_ = textBegin_;
  // The edit holds no CR and replaces none.
  next->hasCr_ = hasCr_;
  next->loneCr_ = loneCr_;
  next->sections_ = sections_;
  next->sectionSlots_ = sectionSlots_;
  // Every section is read here, once: the next text takes the entries over.
  next->indexes_.reserve(sections_.size());
  for (SectionId i = 0; i < sections_.size(); ++i) {
    next->indexes_.push_back(Indexed(i));
  }
  next->indexed_ = std::make_unique<std::atomic<bool>[]>(sections_.size());
  const std::uint32_t oldEnd = edit.end;
  const auto newEnd = static_cast<std::uint32_t>(edit.begin + edit.text.size());
  const auto shift = [oldEnd, newEnd](std::uint32_t& offset) {
    if (offset >= oldEnd) {
      offset = offset - oldEnd + newEnd;
    }
  };
  for (SectionId i = 0; i < next->sections_.size(); ++i) {
    Section& s = next->sections_[i];
    shift(s.nameBegin);
    shift(s.bodyBegin);
    shift(s.bodyEnd);
    SectionIndex& index = next->indexes_[i];
    shift(index.insertAt);
    for (Entry& e : index.entries) {
      shift(e.keyBegin);
      shift(e.valueBegin);
      shift(e.rawValueBegin);
      shift(e.contentEnd);
    }
    next->indexed_[i].store(true, std::memory_order_relaxed);
  }
  // The edited value reads back as the parser would read it.
  Entry& e = next->indexes_[edit.section].entries[edit.entry];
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
