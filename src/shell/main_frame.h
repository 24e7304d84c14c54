#pragma once
// The main window: chord windows inside, the status bar at the bottom and three dialog bars that
// serve every chord window: the chord bar, the keyboard bar and the note bar.
#include "framework/frame.h"

class ChordBars;

class CMainFrame : public CMDIFrameWnd {
 public:
  // The bars' component guards the note field that the note bar makes.
  explicit CMainFrame(ChordBars& bars) : bars_(bars) {}

  CStatusBar statusBar;
  CDialogBar chordBar;
  CDialogBar keyboardBar;
  CDialogBar noteBar;

  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;
  // While the active chord window shows a shape, its frets and fingers stand in the status bar
  // whenever nothing else does.
  QString IdleMessageText() const override;

 protected:
  int OnCreate() override;

 private:
  bool CreateBar(CDialogBar& bar, unsigned templateId, unsigned barId, unsigned docking);
  void ToggleBar(CDialogBar& bar);
  void OnToggleChordBar() { ToggleBar(chordBar); }
  void OnToggleKeyboardBar() { ToggleBar(keyboardBar); }
  void OnToggleNoteBar() { ToggleBar(noteBar); }
  void OnUpdateChordBar(CCmdUI* ui) { ui->SetCheck(chordBar.HasVisibleStyle() ? 1 : 0); }
  void OnUpdateKeyboardBar(CCmdUI* ui) { ui->SetCheck(keyboardBar.HasVisibleStyle() ? 1 : 0); }
  void OnUpdateNoteBar(CCmdUI* ui) { ui->SetCheck(noteBar.HasVisibleStyle() ? 1 : 0); }
  void OnNoteChange();
  void OnUpdateKeyIndicator(CCmdUI* ui);

  ChordBars& bars_;
};
