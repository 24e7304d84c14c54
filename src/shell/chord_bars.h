#pragma once
// The bars that every chord window shares, brought in line with one chord document: the chord
// list of the chord bar, the dots of the keyboard bar and the note field of the note bar. The
// application owns one; its documents and chord-window frames reach the bars only through it.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/chord_library.h"
#include "model/chord_marks.h"
#include "model/chord_notes.h"

class CComboBox;
class CDialogBar;
class CEdit;
class CFrameWnd;
class CWinApp;

// Appends the chord names up to the terminator to the list, each item's data being its record
// index, and selects item 0. False when the list refuses an item.
bool FillChordList(const ChordLibrary& library, CComboBox& list);

class ChordBars {
 public:
  // The bars of `app`'s main window, whichever it is at the time of asking.
  explicit ChordBars(const CWinApp& app) : app_(app) {}
  ChordBars(const ChordBars&) = delete;
  ChordBars& operator=(const ChordBars&) = delete;

  // Null where the main window, the bar or the control is missing.
  CDialogBar* Bar(unsigned barId) const;
  CComboBox* ChordList() const;
  CEdit* NoteField() const;
  // False once the chord bar's window is gone, as during shut-down.
  bool HasChordBar() const;

  // The chord type selected in the chord list: the selected item's data, or 0.
  int SelectedChord() const;
  // Selects the chord type from code, which sends no notification.
  void SelectChord(int index) const;
  void ShowDots(const KeyboardDots& dots) const;

  // Shows a note in its stored form; bytes that are no code page 932 text are told in the
  // status bar. A long note reaches the field a part at a time (edits wait for it), and a field
  // that still shows this very note, unedited, is not filled again.
  void ShowNote(std::string_view stored);
  // The length of the field's text in its stored form: the displayed lines joined by "~",
  // without the stand-ins of the note as loaded. 0 when some character has no code page 932
  // form, or the text holds more stand-ins than the note as loaded.
  std::size_t StoredLengthOf(const CEdit& field) const;
  // The note field's text as it is stored, characters without a code page 932 form as "?".
  // Nothing without a note field.
  std::optional<std::string> NoteToStore() const;
  // What the last store of the note gave; the status bar tells when the file does not hold the
  // note, until a store succeeds again (the first failure of a run of edits beeps).
  void NoteStored(profile::WriteOutcome outcome) { lastStore_ = outcome; }
  void ForgetNoteStore() { lastStore_.reset(); }
  void ReportNoteStore(CFrameWnd& mainFrame);

  // Makes `field` refuse, visibly, any change that the stored form could not hold (see
  // JudgeNoteChange); `report` hears the reason of a refusal.
  void GuardNoteField(CEdit& field, std::function<void(const QString&)> report);
  // How often the note field has beeped, at refusals and at failed stores; for tests, which
  // cannot hear it.
  int beeps() const { return beeps_; }

 private:
  std::optional<QString> WithoutStandIns(QString text) const;
  std::optional<std::size_t> TextLengthOf(const CEdit& field) const;
  void Beep();

  const CWinApp& app_;
  ShownNote shown_;
  // The stored note that the field shows as loaded, until the user changes it, and that field.
  std::optional<std::string> shownStored_;
  int countedBreaks_ = 0;  // the field's inserted line breaks already in shown_.textLength
  QPointer<QWidget> shownField_;
  std::optional<profile::WriteOutcome> lastStore_;
  bool storeFailing_ = false;
  int beeps_ = 0;
};
