#include "shell/tvl_app.h"

#include <cstdlib>

#include "framework/frame.h"
#include "resources/resource_ids.h"
#include "shell/about_dlg.h"
#include "shell/chord_doc.h"
#include "shell/main_frame.h"
#include "shell/material_dlg.h"
#include "shell/sheet_commands.h"
#include "shell/splash.h"
#include "shell/startup.h"

CTvlApp::~CTvlApp() {
  // Windows go before the data they show.
  DestroyMainWnd();
}

void CTvlApp::InitApplication() {
  // None of this needs a font: Run has it done while the font configuration is being read.
  ParseCommandLine(commandLine_);
  CSplashScreen::SetSplashEnabled(commandLine_.showSplash);
  CSplashScreen::ReadPictureAhead();
  LoadSettings(data);
  stripsMade_ = MakeImageStrips(strips, stripsFailure_);
}

bool CTvlApp::InitInstance() {
  // Hosting controls and the three-dimensional look of dialogs have no counterpart here.
  AddChordTemplate(*this, data, bars, ChordViews(data, strips));
  if (!stripsMade_) {
    if (stripsFailure_)
      TellStripsFailure(*stripsFailure_);
    return false;
  }
  CMainFrame* main = CreateMainFrame(*this, bars);
  if (main == nullptr)
    return false;
  if (!ProcessShellCommand(commandLine_))
    return false;
  if (!FillChordBar(bars, data.chordLibrary))
    return false;
  ShowMainFrame(*main, showCommand, data);
  started_ = true;
  return true;
}

int CTvlApp::ExitInstance() {
  strips.DestroyImageStrips();
  // Saved after a failed start too: what was loaded goes back as it came.
  data.ExchangeSettings(false);
  const int code = CWinApp::ExitInstance();
  return started_ ? code : EXIT_FAILURE;
}

bool CTvlApp::PreTranslateMessage(QObject* receiver, QEvent* event) {
  if (CSplashScreen::FilterAppMessage(event))
    return true;
  return sound.PreTranslateInput(receiver, event) || CWinApp::PreTranslateMessage(receiver, event);
}

bool CTvlApp::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  // The instrument command has no update handler of its own: it is always enabled.
  static constexpr CommandEntry<CTvlApp> kMap[] = {
      OnCommand(ID_APP_ABOUT, &CTvlApp::ShowAboutBox),
      OnCommand(ids::kMaterial, &CTvlApp::OnMaterial),
      OnCommand(ids::kSheetPrint, &CTvlApp::OnSheetPrint),
      OnCommand(ids::kSheetPreview, &CTvlApp::OnSheetPreview),
      OnCommand(ids::kSheetExport, &CTvlApp::OnSheetExport),
      OnUpdateRange(ids::kSheetPrint, ids::kSheetExport, &CTvlApp::OnUpdateSheet),
  };
  return Dispatch<CTvlApp>(*this, kMap, id, code, ui, probe) ||
         sound.OnCommandMap(id, code, ui, probe) || CWinApp::OnCommandMap(id, code, ui, probe);
}

CMDIFrameWnd* CTvlApp::MainFrame() const {
  return dynamic_cast<CMDIFrameWnd*>(mainWnd());
}

void CTvlApp::OnSheetPrint() {
  if (CMDIFrameWnd* main = MainFrame())
    PrintSheet(*main, data, strips);
}

void CTvlApp::OnSheetPreview() {
  if (CMDIFrameWnd* main = MainFrame())
    PreviewSheet(*main, data, strips);
}

void CTvlApp::OnSheetExport() {
  if (CMDIFrameWnd* main = MainFrame())
    ExportSheet(*main, data, strips);
}

// A sheet needs a chord window to take its chords from.
void CTvlApp::OnUpdateSheet(CCmdUI* ui) {
  const CMDIFrameWnd* main = MainFrame();
  ui->Enable(main != nullptr && HasChordWindows(*main));
}

void CTvlApp::ShowAboutBox() {
  CAboutDlg about;
  about.DoModal();
}

void CTvlApp::OnMaterial() {
  CMaterialDlg dialog(data);
  if (dialog.DoModal() != IDOK)
    return;
  data.material = dialog.material;
  RecomputeAllChordDocuments(*this);
}
