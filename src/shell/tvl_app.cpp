#include "shell/tvl_app.h"

#include <cstdlib>

#include "drawing/tvl_view.h"
#include "framework/frame.h"
#include "framework/resources.h"
#include "model/chord_doc.h"
#include "model/chord_library.h"
#include "model/profile/profile_file.h"
#include "resources/resource_ids.h"
#include "shell/about_dlg.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/material_dlg.h"
#include "shell/splash.h"

namespace {

unsigned ReadFailureText(profile::ReadFailure failure) {
  switch (failure) {
    case profile::ReadFailure::kNotAFile:
      return ids::kFileNotAFile;
    case profile::ReadFailure::kNoPermission:
      return ids::kFileNoPermission;
    case profile::ReadFailure::kLinkLoop:
      return ids::kFileLinkLoop;
    case profile::ReadFailure::kOther:
      break;
  }
  return ids::kFileUnreadable;
}

// A chord or material file that exists but cannot be read loads like a missing one; the status
// bar says which and why.
void ReportUnreadableFiles(const TvlAppData& data, CFrameWnd& main) {
  for (const char* name : {"TAVLO.INI", "MATERIAL.INI"}) {
    const std::string path =
        name == std::string_view("TAVLO.INI") ? data.ChordFile() : data.MaterialFile();
    if (const std::optional<profile::ReadFailure> failure = profile::WhyUnreadable(path)) {
      const QString text = LoadResourceString(ReadFailureText(*failure)).value_or(QString());
      main.SetMessageText(text.arg(QString::fromLatin1(name)));
      return;
    }
  }
}

}  // namespace

CTvlApp::CTvlApp() {
  SetTheAppData(this);
  SetTheStrips(this);
}

CTvlApp::~CTvlApp() {
  // Windows go before the data they show.
  DestroyMainWnd();
  SetTheStrips(nullptr);
  SetTheAppData(nullptr);
}

bool CTvlApp::InitInstance() {
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  CSplashScreen::SetSplashEnabled(commandLine.showSplash);
  // Hosting controls and the three-dimensional look of dialogs have no counterpart here.
  RemoveStaleTemporaryFiles();
  ExchangeSettings(true);
  AddDocTemplate(std::make_unique<CMultiDocTemplate>(
      ids::kChordWindow, [] { return std::make_unique<CTvlDoc>(); },
      [] { return std::make_unique<CChildFrame>(); }, [] { return std::make_unique<CTvlView>(); }));
  if (!CreateImageStrips())
    return false;

  auto frame = std::make_unique<CMainFrame>();
  if (!frame->LoadFrame(ids::kMainFrame, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    return false;
  CMainFrame* main = frame.get();
  SetMainWnd(std::move(frame));

  CCommandLineInfo shellCommand;
  ParseCommandLine(shellCommand);
  if (!ProcessShellCommand(shellCommand))
    return false;

  CComboBox* chordList = FindChordList();
  if (chordList == nullptr)
    return false;
  if (!FillChordList(chordLibrary, *chordList))
    return false;

  main->ShowWindow(showCommand);
  ReportUnreadableFiles(*this, *main);
  main->UpdateWindow();
  started_ = true;
  return true;
}

int CTvlApp::ExitInstance() {
  DestroyImageStrips();
  // Saved after a failed start too: what was loaded goes back as it came.
  ExchangeSettings(false);
  const int code = CWinApp::ExitInstance();
  return started_ ? code : EXIT_FAILURE;
}

bool CTvlApp::PreTranslateMessage(QObject* receiver, QEvent* event) {
  if (CSplashScreen::FilterAppMessage(event))
    return true;
  return CWinApp::PreTranslateMessage(receiver, event);
}

bool CTvlApp::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CTvlApp> kMap[] = {
      OnCommand(ID_APP_ABOUT, &CTvlApp::ShowAboutBox),
      OnCommand(ids::kMaterial, &CTvlApp::OnMaterial),
      OnUpdate(ids::kMaterial, &CTvlApp::OnUpdateMaterial),
  };
  return Dispatch<CTvlApp>(*this, kMap, id, code, ui, probe) ||
         CWinApp::OnCommandMap(id, code, ui, probe);
}

void CTvlApp::ShowAboutBox() {
  CAboutDlg about;
  about.DoModal();
}

void CTvlApp::OnMaterial() {
  CMaterialDlg dialog;
  if (dialog.DoModal() != IDOK)
    return;
  material = dialog.material;
  RecomputeAllChordDocuments();
}
