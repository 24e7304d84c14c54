#pragma once
// The text of one profile file, held as offsets of the original bytes with hash indexes for
// sections and keys, and edited by splicing those bytes. Its lines are read only as far as the
// lookups need: the section headers up to the one looked for and the next one after it, a
// section's entries at the first lookup in it. The settings load never reads [NOTE], most of the
// chord file. Every const member may be called from several threads at once.
//
// Syntax, as files written or edited on Windows have it:
// - A file is code page 932 text. One that starts with the UTF-16LE byte-order mark is UTF-16LE:
//   it is read as its code page 932 equivalent (a character without one reads as "?") and edited
//   in UTF-16LE, so every byte not edited stays as it was. A UTF-8 byte-order mark before the
//   first section is skipped and kept.
// - Lines end at CRLF, LF or a lone CR. A NUL byte ends a line's text (the bytes after it up to
//   the line end are kept in the file but never read).
// - Blanks (space, tab, CR, VT, FF) around a line, a key and a value are ignored.
// - A line whose first character is ";" is a comment. A line without "=" is ignored, and so is
//   every line before the first section header.
// - "[name]" starts a section: the name runs to the first "]" that is a character of its own, and
//   the rest of the line is ignored; a "[" line without one is ignored. Blanks around the name
//   inside the brackets are not part of it. Names are compared without regard to ASCII case, by
//   code page 932 characters.
// - "key=value": the key is the text before the first "=", compared exactly; a value enclosed in a
//   matching pair of double or single quotes loses them.
// - Where a section name or a key appears more than once, the first one is the one read; the later
//   ones are kept in the file but are invisible.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/profile/byte_buffer.h"

namespace profile {

class ProfileText {
 public:
  // Files at least this large are not parsed (offsets are 32-bit).
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
  // The line end of lines added to a file that has none yet.
  static constexpr std::string_view kDefaultLineEnd = "\r\n";

  // The file's bytes as stored.
  explicit ProfileText(ByteBuffer fileBytes);

  // The text as code page 932, which the lookups read: the file's bytes, or for a UTF-16LE file
  // their conversion.
  std::string_view bytes() const { return bytes_.view(); }
  // The file's bytes as stored.
  std::string_view fileBytes() const { return utf16_ ? utf16_->file.view() : bytes_.view(); }
  // Whether the file is UTF-16LE, read through its code page 932 conversion.
  bool IsUtf16() const { return utf16_ != nullptr; }

  // A section by its index in file order; kNoSection when the file has none of that name.
  using SectionId = std::uint32_t;
  static constexpr SectionId kNoSection = UINT32_MAX;
  SectionId FindSection(std::string_view name) const;

  // The value of the key, or nullopt when section or key is missing.
  std::optional<std::string_view> Find(SectionId section, std::string_view key) const;
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const {
    return Find(FindSection(section), key);
  }

  // Calls fn(key, value) for each readable entry of the section, in file order, until fn returns
  // false.
  template <typename Fn>
  void ForEachEntry(SectionId section, Fn&& fn) const;
  // Calls fn(name) for each readable section name, in file order, until fn returns false.
  template <typename Fn>
  void ForEachSectionName(Fn&& fn) const;

  // One change of the text: bytes()[begin, end) replaced by `text`.
  struct Edit {
    std::uint32_t begin = 0, end = 0;
    std::string text;
    // The entry whose value it replaces, and its section; none for a new line.
    std::uint32_t section = kNoSection;
    std::uint32_t entry = kNoSection;
  };

  // The change that sets the key to the value, which must satisfy CanStore. Only the old value's
  // bytes are replaced, or one line (a new key after the section's last line that is neither
  // blank nor a comment) or a new section (at the end of the file) is inserted.
  Edit EditFor(std::string_view section, std::string_view key, std::string_view value) const;

  // Whether the edit leaves the text as it is.
  bool Unchanged(const Edit& edit) const {
    return bytes().substr(edit.begin, edit.end - edit.begin) == edit.text;
  }

  // The file's bytes after the edit, in the file's own encoding; nothing when that encoding
  // cannot hold the edited text (bytes that are no code page 932 text, in a UTF-16LE file).
  std::optional<ByteBuffer> FileWith(const Edit& edit) const;

  // The text of `file`, the bytes that FileWith gave for this edit. Replacing a value moves the
  // offsets of what follows instead of parsing the whole file again.
  std::shared_ptr<const ProfileText> After(const Edit& edit, ByteBuffer file) const;

  // The file's bytes with the key set to the value: FileWith(EditFor(...)).
  std::optional<ByteBuffer> WithValue(std::string_view section, std::string_view key,
                                      std::string_view value) const {
    return FileWith(EditFor(section, key, value));
  }

  // Whether WithValue would produce a file that reads the value back under this section and key:
  // no NUL, CR or LF anywhere; a section name without a "]" character, without a blank at either
  // end, that does not end in a lead byte; a key that is not empty, holds no "=", has no blank at
  // either end and does not start with ";" or "[".
  static bool CanStore(std::string_view section, std::string_view key, std::string_view value);

  // The value as it is written after "key=": quoted when reading would otherwise strip something.
  static std::string EncodeValue(std::string_view value);

 private:
  static constexpr std::uint32_t kNone = kNoSection;

  struct Entry {
    std::uint32_t keyBegin, keyLength;
    std::uint32_t valueBegin, valueLength;  // the value as read: trimmed and unquoted
    std::uint32_t rawValueBegin;            // after "=" and blanks: where a new value goes
    std::uint32_t contentEnd;               // the end of the line before its line end
    std::uint32_t hash;
    bool shadowed;  // a later duplicate of a key of the same section
  };
  struct Section {
    std::uint32_t nameBegin, nameLength;
    // Its lines: from after the header to the next header. Until that one is found (the section
    // is `current_` of the scan), bodyEnd is the end of the text.
    std::uint32_t bodyBegin, bodyEnd;
    std::uint32_t hash;
  };
  // A section's entries, read at its first lookup.
  struct SectionIndex {
    std::vector<Entry> entries;
    std::vector<std::uint32_t> slots;  // open addressing: index + 1, 0 = free
    std::uint32_t insertAt = 0;        // the end of the last line that belongs to the content
    std::atomic<bool> ready{false};    // set once, under the lock, when the rest is complete
  };

  // A UTF-16LE file: its bytes, and for each byte of the code page 932 text (and its end) the
  // offset in the file of the character it came from.
  struct Utf16File {
    ByteBuffer file;
    std::vector<std::uint32_t> offsetOf;
  };

  ProfileText() = default;
  // A walk over the lines of [pos, end). The next CR and LF found are kept, so that each is
  // searched for once, whatever mix of CRLF, LF and lone CR the text has.
  static constexpr std::size_t kNotSearched = SIZE_MAX;
  struct LineCursor {
    std::size_t pos = 0, end = 0;
    std::size_t cr = kNotSearched, lf = kNotSearched;  // at or after pos when searched; end: none
  };
  // The line at the cursor: where it starts, where its content ends (at its CR or LF) and where
  // the next line starts, which the cursor moves to.
  struct LineSpan {
    std::size_t begin, contentEnd, lineEnd;
  };
  LineSpan NextLine(LineCursor& lines) const;
  // The line's text, trimmed and, when the bytes may hold a NUL, cut at the first one.
  std::string_view LineText(std::size_t pos, std::size_t contentEnd, bool mayHoldNul) const;

  // The header scan. Under mutex_ until scanned_ is set; after that the section tables do not
  // change again and are read without the lock.
  void StartScan();
  // Reads lines until one is a section header. Returns the section it adds, kNoSection for a
  // repeated one, nothing at the end of the text (scanned_ is then set).
  std::optional<SectionId> ScanToNextHeader() const;
  void ScanAll() const;
  // Whether the header after the section has been found, so that its lines are known.
  bool IsComplete(SectionId section) const {
    return scanned_.load(std::memory_order_relaxed) || current_ != section;
  }
  bool ParseHeaderLine(std::string_view text, std::size_t lineBegin, std::size_t lineEnd) const;
  void AddSection(std::string_view name, std::uint32_t hash, std::size_t lineEnd) const;
  void IndexSection(std::uint32_t section) const;
  // The first section of the name among those found so far.
  SectionId LookupSection(std::string_view name, std::uint32_t hash) const;
  bool Names(const Section& section, std::string_view name, std::uint32_t hash) const;

  // The section's entries, read on first use.
  const SectionIndex& Indexed(SectionId section) const;
  void ParseEntries(const Section& section, SectionIndex& index) const;
  // Adds the entry of a line whose text, without the blanks around it, is [textBegin, textEnd)
  // with its first "=" at `equals`; contentEnd is where the line's content ends.
  void AddEntry(SectionIndex& index, std::size_t textBegin, std::size_t equals, std::size_t textEnd,
                std::size_t contentEnd) const;
  void BuildEntryIndex(SectionIndex& index) const;
  std::uint32_t FindEntry(const SectionIndex& index, std::string_view key) const;
  std::string_view View(std::uint32_t begin, std::uint32_t length) const {
    return bytes().substr(begin, length);
  }
  std::string_view LineEndAt(std::size_t offset) const;

  ByteBuffer bytes_;
  std::shared_ptr<const Utf16File> utf16_;
  std::uint32_t textBegin_ = 0;  // after a UTF-8 byte-order mark
  mutable std::mutex mutex_;
  mutable std::atomic<bool> scanned_{false};  // every header found
  mutable std::vector<Section> sections_;
  mutable std::vector<std::uint32_t> sectionSlots_;  // open addressing: index + 1, 0 = free
  // One index per section, in blocks that stay where they are while more sections are found,
  // so that a lookup in a section already read takes no lock: block k holds kFirstBlock << k.
  // A block is made, under the lock, before any id of a section in it is handed out, so whoever
  // holds an id sees its block.
  static constexpr std::size_t kFirstBlock = 16;
  static constexpr int kBlockCount = 26;
  static_assert(kFirstBlock * ((std::size_t{1} << kBlockCount) - 1) >= kMaxBytes / 2,
                "a block for every header the largest text can hold");
  SectionIndex& IndexAt(SectionId section) const;
  // The index of a section just added, in a new block when it is the first of one.
  SectionIndex& NewIndex(SectionId section) const;
  mutable std::unique_ptr<SectionIndex[]> blocks_[kBlockCount];
  // Where the header scan goes on, and the section that the lines there belong to: kNone
  // before the first header and inside a repeated one.
  mutable LineCursor scan_;
  mutable std::uint32_t current_ = kNone;
};

template <typename Fn>
void ProfileText::ForEachEntry(SectionId s, Fn&& fn) const {
  if (s == kNone) {
    return;
  }
  for (const Entry& e : Indexed(s).entries) {
    if (!e.shadowed && !fn(View(e.keyBegin, e.keyLength), View(e.valueBegin, e.valueLength))) {
      return;
    }
  }
}

template <typename Fn>
void ProfileText::ForEachSectionName(Fn&& fn) const {
  ScanAll();
  for (const Section& s : sections_) {
    if (!fn(View(s.nameBegin, s.nameLength))) {
      return;
    }
  }
}

}  // namespace profile
