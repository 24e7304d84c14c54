#pragma once
// The chord document: the one chord a chord window shows. It keeps the root, the chord type's
// index in the library, the window's point mode and the grid of fret marks, builds the window
// title and has the shared bars (keyboard dots, note field) show its chord.
#include <string>

#include "framework/document.h"
#include "model/app_data.h"
#include "model/chord_marks.h"

class CFrameWnd;
class CWinApp;
class ChordBars;

// The fields root, chordIndex, pointMode and fretMarks are those of ChordMarks, which the view
// draws.
class CTvlDoc : public CDocument, public ChordMarks {
 public:
  // On the application's data and bars, which outlive every document. Takes the chord bar's
  // selection and refreshes keyboard and note field at once.
  CTvlDoc(TvlAppData& app, ChordBars& bars);

  int noteDirty = 0;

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
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

  // Title, grid with keyboard and note, and views, after the chord type or the root changed.
  void Refresh();
  // Shows chord type `chordIndex` on `root`, as choosing them in the chord bar does.
  void ShowChord(int root, int chordIndex);

  ChordBars& bars() const { return bars_; }

  void OnChordSelChange();
  void OnRoot(unsigned id);
  void OnUpdateRoot(CCmdUI* ui);
  void OnPointMode(unsigned id);
  void OnUpdatePointMode(CCmdUI* ui);

 private:
  const ChordRecord& Chord() const;

  TvlAppData& app_;
  ChordBars& bars_;
};

// After an instrument change: every chord document of `app` recomputes its grid for its own chord
// type and redraws, and the keyboard and note bars show the active window's chord again.
void RecomputeAllChordDocuments(const CWinApp& app);

// The change handler of the note field: marks the active chord document's note as changed and
// stores it. With no chord window open nothing is stored. While stores fail the status bar says
// why (the first failure of a run of edits beeps); the next store that succeeds ends that.
void StoreNoteChange(CFrameWnd& mainFrame);
