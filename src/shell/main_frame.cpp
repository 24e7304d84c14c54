#include "shell/main_frame.h"

#include "resources/resource_ids.h"
#include "shell/chord_bars.h"
#include "shell/chord_doc.h"
#include "shell/chord_view.h"
#include "shell/key_locks.h"
#include "shell/splash.h"

namespace {

constexpr unsigned kBarStyle = CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_HIDE_INPLACE;
constexpr unsigned kStatusStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM;
constexpr unsigned kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS,
                                    ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

}  // namespace

int CMainFrame::OnCreate() {
  if (CMDIFrameWnd::OnCreate() == -1)
    return -1;
  if (!statusBar.Create(this, kStatusStyle, AFX_IDW_STATUS_BAR))
    return -1;
  if (!statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  EnableDocking(CBRS_ALIGN_ANY);
  if (!CreateBar(chordBar, ids::kChordBarTemplate, ids::kChordBar, CBRS_ALIGN_TOP))
    return -1;
  if (!CreateBar(keyboardBar, ids::kKeyboardBarTemplate, ids::kKeyboardBar,
                 CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
    return -1;
  }
  if (!CreateBar(noteBar, ids::kNoteBarTemplate, ids::kNoteBar,
                 CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
    return -1;
  }
  if (auto* note = dynamic_cast<CEdit*>(noteBar.GetDlgItem(ids::kNoteField))) {
    bars_.GuardNoteField(*note, [this](const QString& reason) { SetMessageText(reason); });
  }
  CSplashScreen::ShowSplash(this);
  return 0;
}

bool CMainFrame::CreateBar(CDialogBar& bar, unsigned templateId, unsigned barId, unsigned docking) {
  if (!bar.Create(this, templateId, kBarStyle, barId))
    return false;
  bar.EnableDocking(docking);
  DockControlBar(&bar);
  return true;
}

QString CMainFrame::IdleMessageText() const {
  const CMDIChildWnd* active = MDIGetActive();
  const auto* view =
      active != nullptr ? dynamic_cast<const CChordView*>(active->GetActiveView()) : nullptr;
  const QString shape = view != nullptr ? view->ShapeStatus() : QString();
  return shape.isEmpty() ? CMDIFrameWnd::IdleMessageText() : shape;
}

bool CMainFrame::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CMainFrame> kMap[] = {
      OnCommand(ids::kToggleChordBar, &CMainFrame::OnToggleChordBar),
      OnUpdate(ids::kToggleChordBar, &CMainFrame::OnUpdateChordBar),
      OnCommand(ids::kToggleKeyboardBar, &CMainFrame::OnToggleKeyboardBar),
      OnUpdate(ids::kToggleKeyboardBar, &CMainFrame::OnUpdateKeyboardBar),
      OnCommand(ids::kToggleNoteBar, &CMainFrame::OnToggleNoteBar),
      OnUpdate(ids::kToggleNoteBar, &CMainFrame::OnUpdateNoteBar),
      OnNotify(static_cast<unsigned>(ids::kNoteField), EN_CHANGE, &CMainFrame::OnNoteChange),
      OnUpdateRange(ID_INDICATOR_EXT, ID_INDICATOR_KANA, &CMainFrame::OnUpdateKeyIndicator),
  };
  return Dispatch<CMainFrame>(*this, kMap, id, code, ui, probe) ||
         CMDIFrameWnd::OnCommandMap(id, code, ui, probe);
}

void CMainFrame::ToggleBar(CDialogBar& bar) {
  ShowControlBar(&bar, !bar.HasVisibleStyle(), false);
  RecalcLayout();
}

void CMainFrame::OnNoteChange() {
  EndMessageText();  // an edit that was taken ends the message of one that was refused
  StoreNoteChange(*this);
}

// An indicator pane shows its text while its lock is on.
void CMainFrame::OnUpdateKeyIndicator(CCmdUI* ui) {
  ui->Enable(IsKeyLockOn(ui->m_nID));
}
