#include "model/profile/profile_text.h"

#include <cstring>

#include "model/profile/cp932.h"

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

std::uint32_t HashKey(std::uint32_t section, std::string_view key) {
  Hasher h;
  h.value ^= section * 0x9E3779B1u;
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

}  // namespace

ProfileText::ProfileText(ByteBuffer bytes) : bytes_(std::move(bytes)) {
  if (bytes_.size() > 0 && bytes_.size() < kMaxBytes) {
    Parse();
    BuildEntryIndex();
  }
}

void ProfileText::Parse() {
  const char* const data = bytes().data();
  const std::size_t size = bytes().size();
  const bool hasNul = std::memchr(data, '\0', size) != nullptr;
  std::size_t pos = 0;
  while (pos < size) {
    const auto* nl = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    const std::size_t lineEnd = nl ? static_cast<std::size_t>(nl - data) + 1 : size;
    std::size_t contentEnd = nl ? lineEnd - 1 : size;
    if (nl && contentEnd > pos && data[contentEnd - 1] == '\r') {
      --contentEnd;
    }
    std::size_t textEnd = contentEnd;
    if (hasNul) {
      const void* nul = std::memchr(data + pos, '\0', contentEnd - pos);
      textEnd = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : contentEnd;
    }
    const std::string_view text = TrimBlanks(std::string_view(data + pos, textEnd - pos));
    if (!text.empty() && text.front() == '[') {
      const std::size_t close = cp932::FindClosingBracket(text.substr(1));
      if (close != std::string_view::npos) {
        ParseHeader(text.substr(1, close), lineEnd);
        pos = lineEnd;
        continue;
      }
    }
    if (current_ != kNone && !text.empty() && text.front() != ';') {
      ParseEntry(text, contentEnd);
      sections_[current_].insertAt = static_cast<std::uint32_t>(lineEnd);
    }
    pos = lineEnd;
  }
}

void ProfileText::ParseHeader(std::string_view name, std::size_t lineEnd) {
  if (FindSection(name) != kNone) {
    current_ = kNone;  // a repeated section: its lines are kept but not read
    return;
  }
  current_ = static_cast<std::uint32_t>(sections_.size());
  const auto entryCount = static_cast<std::uint32_t>(entries_.size());
  sections_.push_back({static_cast<std::uint32_t>(name.data() - bytes().data()),
                       static_cast<std::uint32_t>(name.size()), entryCount, entryCount,
                       static_cast<std::uint32_t>(lineEnd), HashFolded(name)});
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

void ProfileText::ParseEntry(std::string_view text, std::size_t contentEnd) {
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
  entries_.push_back(
      {static_cast<std::uint32_t>(key.data() - data), static_cast<std::uint32_t>(key.size()),
       static_cast<std::uint32_t>(value.data() - data), static_cast<std::uint32_t>(value.size()),
       static_cast<std::uint32_t>(rawBegin), static_cast<std::uint32_t>(contentEnd), current_, 0,
       false});
  sections_[current_].entryEnd = static_cast<std::uint32_t>(entries_.size());
}

void ProfileText::BuildEntryIndex() {
  entrySlots_.assign(SlotCountFor(entries_.size()), 0);
  const std::size_t mask = entrySlots_.size() - 1;
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    const std::string_view key = View(e.keyBegin, e.keyLength);
    e.hash = HashKey(e.section, key);
    std::size_t slot = e.hash & mask;
    for (; entrySlots_[slot] != 0; slot = (slot + 1) & mask) {
      const Entry& other = entries_[entrySlots_[slot] - 1];
      if (other.hash == e.hash && other.section == e.section &&
          View(other.keyBegin, other.keyLength) == key) {
        e.shadowed = true;
        break;
      }
    }
    if (!e.shadowed) {
      entrySlots_[slot] = i + 1;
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
  if (section == kNone || entrySlots_.empty()) {
    return kNone;
  }
  const std::uint32_t hash = HashKey(section, key);
  const std::size_t mask = entrySlots_.size() - 1;
  for (std::size_t slot = hash & mask; entrySlots_[slot] != 0; slot = (slot + 1) & mask) {
    const Entry& e = entries_[entrySlots_[slot] - 1];
    if (e.hash == hash && e.section == section && View(e.keyBegin, e.keyLength) == key) {
      return entrySlots_[slot] - 1;
    }
  }
  return kNone;
}

std::optional<std::string_view> ProfileText::Find(SectionId section, std::string_view key) const {
  const std::uint32_t i = FindEntry(section, key);
  if (i == kNone) {
    return std::nullopt;
  }
  return View(entries_[i].valueBegin, entries_[i].valueLength);
}

std::string_view ProfileText::LineEndAt(std::size_t offset) const {
  const std::string_view b = bytes();
  if (offset > 0 && b[offset - 1] == '\n') {
    return offset > 1 && b[offset - 2] == '\r' ? "\r\n" : "\n";
  }
  const std::size_t nl = b.find('\n');
  if (nl == std::string_view::npos) {
    return kDefaultLineEnd;
  }
  return nl > 0 && b[nl - 1] == '\r' ? "\r\n" : "\n";
}

std::string ProfileText::WithValue(std::string_view section, std::string_view key,
                                   std::string_view value) const {
  const std::string_view b = bytes();
  const std::string encoded = EncodeValue(value);
  const std::uint32_t s = FindSection(section);
  const std::uint32_t e = FindEntry(s, key);
  std::string out;
  if (e != kNone) {
    const Entry& old = entries_[e];
    out.reserve(b.size() + encoded.size());
    out.append(b.substr(0, old.rawValueBegin));
    out.append(encoded);
    out.append(b.substr(old.contentEnd));
    return out;
  }
  if (s != kNone) {
    const std::size_t at = sections_[s].insertAt;
    const std::string_view lineEnd = LineEndAt(at);
    const bool endsLine = at > 0 && b[at - 1] == '\n';
    out.reserve(b.size() + key.size() + encoded.size() + 4);
    out.append(b.substr(0, at));
    if (!endsLine) {
      out.append(lineEnd);
    }
    out.append(key).append("=").append(encoded);
    if (endsLine) {
      out.append(lineEnd);
    }
    out.append(b.substr(at));
    return out;
  }
  const std::string_view lineEnd = LineEndAt(b.size());
  out.reserve(b.size() + section.size() + key.size() + encoded.size() + 8);
  out.append(b);
  if (!out.empty() && out.back() != '\n') {
    out.append(lineEnd);
  }
  out.append("[").append(section).append("]").append(lineEnd);
  out.append(key).append("=").append(encoded).append(lineEnd);
  return out;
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
