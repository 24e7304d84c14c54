#include "shell/child_frame.h"

#include "framework/view.h"
#include "shell/chord_bars.h"
#include "shell/chord_doc.h"

void CChildFrame::OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) {
  CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
  // A refusal in the status bar is about the note being edited, which goes with the window.
  if (GetMDIFrame() != nullptr)
    GetMDIFrame()->EndMessageText();
  auto* document = dynamic_cast<CTvlDoc*>(GetActiveDocument());
  // During shut-down the bars are gone: nothing to bring in line, nothing to store.
  if (document == nullptr || !bars_.HasChordBar())
    return;
  if (!activate) {
    document->SaveNote();
    return;
  }
  bars_.SelectChord(document->chordIndex);
  document->ShowKeyboard();
  document->LoadNote();
}
