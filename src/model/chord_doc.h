#pragma once
// The chord document: the one chord a chord window shows. It keeps the root, the chord type's
// index in the library, the window's point mode and the grid of fret marks, builds the window
// title and brings the shared bars (keyboard dots, note field) in line with itself.
#include <array>
#include <cstdint>
#include <string>

#include "framework/document.h"

class CComboBox;
class CEdit;
class CDialogBar;

inline constexpr int kFretRows = 24;  // fret positions 0 to 23
inline constexpr int kStringColumns = 12;

// fretMarks[j][i]: the degree value of the chord tone at fret position j of string i, 0 where
// no chord tone sounds. Only the current instrument's frets and strings are defined.
using FretMarks = std::array<std::array<std::int32_t, kStringColumns>, kFretRows>;

class CTvlDoc : public CDocument {
 public:
  // Takes the chord bar's selection and refreshes keyboard and note field at once.
  CTvlDoc();

  int noteDirty = 0;
  int pointMode = 0;
  FretMarks fretMarks{};
  int chordIndex = 0;
  int root = 0;

  // The chord type selected in the chord bar: the selected item's data, or 0.
  int GetChordIndex() const;
  // Root name followed directly by the chord name; takes the selection into chordIndex.
  std::string MakeTitle();
  // Takes the selection, recomputes the grid for the current instrument, then shows the keyboard
  // and loads the note.
  void ComputeMarks();
  // The grid for chord type `index`, leaving chordIndex and the bars alone; the instrument
  // dialog uses it so that every document keeps its own chord type.
  void ComputeMarksFor(int index);
  void ShowKeyboard();
  void LoadNote();
  void SaveNote();

  bool OnNewDocument() override;
  // A window opened on a file takes the application's point mode, as a new window does, so its
  // marks are labelled the way the user last chose.
  bool OnOpenDocument(const std::string& path) override;
  void Serialize(CArchive& archive) override;
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

  // Title, grid with keyboard and note, and views, after the chord type or the root changed.
  void Refresh();

  void OnChordSelChange();
  void OnRoot(unsigned id);
  void OnUpdateRoot(CCmdUI* ui);
  void OnPointMode(unsigned id);
  void OnUpdatePointMode(CCmdUI* ui);
};

// After an instrument change: every chord document recomputes its grid for its own chord type
// and redraws, and the keyboard and note bars show the active window's chord again.
void RecomputeAllChordDocuments();

// The bars of the main window that documents reach, by bar id and control id; null where the
// main window, the bar or the control is missing.
CDialogBar* FindBar(unsigned barId);
CComboBox* FindChordList();
CEdit* FindNoteField();
