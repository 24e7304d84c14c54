#pragma once
// Chord notes: a free text per chord type, kept in section [NOTE] of the chord file under the
// chord type's name, its lines joined by "~". The note field of the note bar always shows the
// note of the active chord window's chord type, and every change the user makes is stored at
// once.
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CEdit;
class CFrameWnd;

inline constexpr std::string_view kNoteSection = "NOTE";
// The longest stored note that a reader with the classic 510-byte buffer gets back whole.
inline constexpr std::size_t kNoteReadableBytes = 509;
// Lines are copied out of the field with this capacity; wrapping keeps every line shorter.
inline constexpr int kNoteLineCapacity = 1024;

// The stored form's "~" separators as line breaks ("\r\n"), stepping through code page 932
// characters so that a "~" trail byte (the katakana mi, 83 7E) stays inside its character.
std::string ExpandNoteLines(std::string_view stored);

// The field's text in its stored form: the displayed lines joined by "~". Nothing when some
// character has no code page 932 form.
std::optional<std::string> StoredNoteOf(const CEdit& field);

// Makes the field refuse, visibly, any change that the stored form could not hold: characters
// without a code page 932 form, and growing the note beyond what can be read back. Shrinking a
// note that is already too long is always allowed. `report` hears the reason of a refusal.
void InstallNoteGuard(CEdit& field, std::function<void(const QString&)> report);

// How often the note field has beeped, at refusals and at failed stores; for tests, which cannot
// hear it.
int NoteFieldBeeps();

// The change handler of the note field: marks the active chord document's note as changed and
// stores it. With no chord window open nothing is stored. While stores fail the status bar says
// why (the first failure of a run of edits beeps); the next store that succeeds ends that.
void StoreNoteChange(CFrameWnd& mainFrame);
