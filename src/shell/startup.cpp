#include "shell/startup.h"

#include "base/resources.h"
#include "drawing/tvl_view.h"
#include "framework/app.h"
#include "model/app_data.h"
#include "model/profile/profile_file.h"
#include "resources/resource_ids.h"
#include "shell/child_frame.h"
#include "shell/chord_bars.h"
#include "shell/chord_doc.h"
#include "shell/chord_view.h"
#include "shell/main_frame.h"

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

void LoadSettings(TvlAppData& data) {
  data.RemoveStaleTemporaryFiles();
  data.ExchangeSettings(true);
}

void AddChordTemplate(CWinApp& app, TvlAppData& data, ChordBars& bars,
                      CDocTemplate::ViewFactory makeView) {
  app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
      ids::kChordWindow, [&data, &bars] { return std::make_unique<CTvlDoc>(data, bars); },
      [&bars] { return std::make_unique<CChildFrame>(bars); }, std::move(makeView)));
}

bool MakeImageStrips(TvlStrips& strips, std::optional<unsigned>& message) {
  message.reset();
  strips.tellUser = [&message](unsigned messageId) { message = messageId; };
  const bool made = strips.CreateImageStrips();
  strips.tellUser = TellStripsFailure;
  return made;
}

void TellStripsFailure(unsigned message) {
  AfxMessageBox(message, MB_ICONHAND);
}

CDocTemplate::ViewFactory ChordViews(TvlAppData& data, const TvlStrips& strips) {
  return [&data, &strips] { return std::make_unique<CChordView>(data, strips); };
}

CMainFrame* CreateMainFrame(CWinApp& app, ChordBars& bars) {
  auto frame = std::make_unique<CMainFrame>(bars);
  if (!frame->LoadFrame(ids::kMainFrame, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    return nullptr;
  CMainFrame* main = frame.get();
  app.SetMainWnd(std::move(frame));
  return main;
}

bool FillChordBar(const ChordBars& bars, const ChordLibrary& library) {
  CComboBox* chordList = bars.ChordList();
  return chordList != nullptr && FillChordList(library, *chordList);
}

void ShowMainFrame(CMainFrame& frame, int showCommand, const TvlAppData& data) {
  frame.ShowWindow(showCommand);
  ReportUnreadableFiles(data, frame);
  frame.UpdateWindow();
}
