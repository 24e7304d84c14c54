#include "model/chord_notes.h"

#include <algorithm>

#include "model/profile/cp932.h"
#include "model/profile/profile_file.h"

namespace {

// Only guards against a file that holds an absurd value.
constexpr std::size_t kWholeNoteSize = std::size_t{16} << 20;

}  // namespace

std::string ExpandNoteLines(std::string_view stored, std::string_view lineBreak) {
  // At most as many bytes for each one stored as a line break has; written in place, then cut
  // to size.
  std::string text(stored.size() * std::max<std::size_t>(2, lineBreak.size()), '\0');
  char* out = text.data();
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char byte = stored[i];
    if (profile::cp932::IsLeadByte(static_cast<unsigned char>(byte)) && i + 1 < stored.size()) {
      *out++ = byte;
      *out++ = stored[++i];
    } else if (byte == kNoteLineSeparator) {
      for (const char c : lineBreak)
        *out++ = c;
    } else {
      *out++ = byte;
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::string ReadNote(const std::string& chordFile, std::string_view chordName) {
  return profile::GetString(chordFile, kNoteSection, chordName, "", kWholeNoteSize);
}

bool IsWholeNote(std::string_view stored) {
  return stored.size() + 1 < kWholeNoteSize;
}

profile::WriteOutcome WriteNote(const std::string& chordFile, std::string_view chordName,
                                std::string_view stored) {
  return profile::WriteValue(chordFile, kNoteSection, chordName, stored);
}

NoteRefusal JudgeNoteChange(ShownNote& shown, std::optional<std::size_t> textLength,
                            const std::function<std::size_t()>& storedLength) {
  if (!shown.whole)
    return NoteRefusal::kTooLong;
  if (!textLength)
    return NoteRefusal::kNotStorable;
  // The stored form is never shorter than the text: only a text that fits needs its wrap points
  // counted.
  const bool tooLong = *textLength > kNoteReadableBytes || storedLength() > kNoteReadableBytes;
  if (tooLong && *textLength > shown.textLength)
    return NoteRefusal::kTooLong;
  shown.textLength = *textLength;
  return NoteRefusal::kNone;
}
