// The stored form of chord notes: "~" between lines, code page 932 characters kept whole, and
// which changes of the note field the stored form can hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/chord_notes.h"

namespace {

TEST(NoteLines, TildesBecomeLineBreaksOutsideDoubleByteCharacters) {
  struct Case {
    const char* name;
    std::string stored;
    std::string text;
  };
  const Case cases[] = {
      {"one line", "plain", "plain"},
      {"two lines", "a~b", "a\r\nb"},
      {"empty lines", "~~", "\r\n\r\n"},
      {"katakana mi ends in a tilde byte", "\x83\x7e~x", "\x83\x7e\r\nx"},
      {"lone lead byte at the end", "a~\x83", "a\r\n\x83"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandNoteLines(c.stored), c.text);
  }
}

struct ChangeCase {
  const char* name;
  ShownNote shown;
  std::optional<std::size_t> textLength;
  std::size_t storedLength;  // wrap points included
  NoteRefusal refusal;
  std::size_t shownAfter;
};

TEST(NoteChange, RefusedWhenTheStoredFormCouldNotHoldIt) {
  const ChangeCase cases[] = {
      {"short note", {3, true}, 4, 4, NoteRefusal::kNone, 4},
      {"growing to the readable limit", {508, true}, 509, 509, NoteRefusal::kNone, 509},
      {"growing beyond it", {509, true}, 510, 510, NoteRefusal::kTooLong, 509},
      {"wrap points carry it beyond", {500, true}, 501, 510, NoteRefusal::kTooLong, 500},
      {"shrinking a note that is too long", {600, true}, 599, 650, NoteRefusal::kNone, 599},
      {"wrapping alone lengthens no text", {505, true}, 505, 512, NoteRefusal::kNone, 505},
      {"no code page 932 form", {3, true}, std::nullopt, 0, NoteRefusal::kNotStorable, 3},
      {"a note not read whole", {3, false}, 2, 2, NoteRefusal::kTooLong, 3},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShownNote shown = c.shown;
    EXPECT_EQ(JudgeNoteChange(shown, c.textLength, [&] { return c.storedLength; }), c.refusal);
    EXPECT_EQ(shown.textLength, c.shownAfter);
  }
}

TEST(NoteChange, StoredFormIsMeasuredOnlyWhenTheTextFits) {
  int measured = 0;
  ShownNote shown{600, true};
  const auto storedLength = [&] {
    ++measured;
    return std::size_t{0};
  };
  JudgeNoteChange(shown, kNoteReadableBytes + 1, storedLength);
  EXPECT_EQ(measured, 0);
  JudgeNoteChange(shown, kNoteReadableBytes, storedLength);
  EXPECT_EQ(measured, 1);
}

TEST(NoteChange, OnlyAnAbsurdlyLongStoredNoteIsNotWhole) {
  EXPECT_TRUE(IsWholeNote(std::string(100000, 'x')));
  EXPECT_FALSE(IsWholeNote(std::string((std::size_t{16} << 20) - 1, 'x')));
}

}  // namespace
