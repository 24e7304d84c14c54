#include "shell/child_frame.h"

#include "model/chord_doc.h"
#include "resources/resource_ids.h"

void CChildFrame::OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) {
  CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
  // A refusal in the status bar is about the note being edited, which goes with the window.
  if (GetMDIFrame() != nullptr)
    GetMDIFrame()->EndMessageText();
  auto* document = dynamic_cast<CTvlDoc*>(GetActiveDocument());
  CDialogBar* chordBar = FindBar(ids::kChordBar);
  // During shut-down the bars are gone: nothing to bring in line, nothing to store.
  if (document == nullptr || chordBar == nullptr || !chordBar->IsWindow())
    return;
  if (!activate) {
    document->SaveNote();
    return;
  }
  if (CComboBox* list = FindChordList();
      list != nullptr && list->GetCurSel() != document->chordIndex) {
    // Selecting from code sends no notification, so nothing is recomputed.
    list->SetCurSel(document->chordIndex);
  }
  document->ShowKeyboard();
  document->LoadNote();
}
