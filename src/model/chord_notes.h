#pragma once
// Chord notes: a free text per chord type, kept in section [NOTE] of the chord file under the
// chord type's name, its lines joined by "~". These are the rules of the stored form; the note
// field that shows and edits a note is the shell's.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/profile/profile_file.h"

inline constexpr std::string_view kNoteSection = "NOTE";
// The longest stored note that a reader with the classic 510-byte buffer gets back whole.
inline constexpr std::size_t kNoteReadableBytes = 509;
// Lines are copied out of the field with this capacity; wrapping keeps every line shorter.
inline constexpr int kNoteLineCapacity = 1024;
// What stands between the displayed lines of a note in its stored form.
inline constexpr char kNoteLineSeparator = '~';

// The stored form's "~" separators as line breaks ("\r\n"), stepping through code page 932
// characters so that a "~" trail byte (the katakana mi, 83 7E) stays inside its character.
// A field that takes line breaks as "\n" alone may ask for those.
std::string ExpandNoteLines(std::string_view stored, std::string_view lineBreak = "\r\n");

// The stored note of a chord type, read whole whatever its length (up to a cap that only an
// absurd file reaches), so that an edit never replaces a long note by a cut copy. Empty when
// there is none.
std::string ReadNote(const std::string& chordFile, std::string_view chordName);
// False when the stored note reached the cap and was cut: such a note is shown but not edited.
bool IsWholeNote(std::string_view stored);
profile::WriteOutcome WriteNote(const std::string& chordFile, std::string_view chordName,
                                std::string_view stored);

// What the note field showed before a change, for judging the change.
struct ShownNote {
  // The length in code page 932 bytes of the field's text, each line break counted as its "~".
  // Wrap points are left out: they depend on the field's width, which changes when the field is
  // first shown, so a change that does not lengthen the text itself is a shrink whatever the
  // field's width was when the note was loaded.
  std::size_t textLength = 0;
  bool whole = true;  // the note was read whole
  // How many bytes of the stored note were no code page 932 text. The field shows a stand-in
  // for each; those may stay and are left out of what is stored, while a new stand-in (pasted)
  // is refused like any character that code page 932 cannot hold.
  std::ptrdiff_t brokenBytes = 0;
};

enum class NoteRefusal { kNone, kNotStorable, kTooLong };

// Whether the field may take a change: `textLength` is the changed text's length as in ShownNote,
// nothing when some character has no code page 932 form; `storedLength` gives the length of its
// stored form, wrap points included, and is asked only when the text itself fits. A change that
// the stored form could not hold is refused: characters without a code page 932 form, and
// growing a note beyond what can be read back; shrinking a note that is already too long is
// always allowed. An accepted change becomes what the field shows.
NoteRefusal JudgeNoteChange(ShownNote& shown, std::optional<std::size_t> textLength,
                            const std::function<std::size_t()>& storedLength);
