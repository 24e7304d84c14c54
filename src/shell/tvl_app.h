#pragma once
// The application object: what all chord windows share for the whole run (the point mode for new
// windows, the chord library, the current instrument, the image strips), start-up and shut-down,
// the first look at every input event, and the application's own commands.
#include <optional>

#include "board/image_strips.h"
#include "framework/app.h"
#include "model/app_data.h"
#include "shell/chord_bars.h"
#include "shell/chord_sound.h"

class CMDIFrameWnd;

class CTvlApp : public CWinApp {
 public:
  CTvlApp() = default;
  ~CTvlApp() override;

  // The point mode for new windows, the chord library and the instrument, with their settings.
  TvlAppData data;
  TvlStrips strips;
  ChordBars bars{*this};
  ChordSound sound{*this, data, bars};

  void InitApplication() override;
  bool InitInstance() override;
  int ExitInstance() override;
  bool PreTranslateMessage(QObject* receiver, QEvent* event) override;
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

  void ShowAboutBox();
  void OnMaterial();
  // The chord sheet of every open chord window.
  void OnSheetPrint();
  void OnSheetPreview();
  void OnSheetExport();
  void OnUpdateSheet(CCmdUI* ui);

 private:
  CMDIFrameWnd* MainFrame() const;
  bool started_ = false;          // InitInstance succeeded; a failed start ends with a failure code
  CCommandLineInfo commandLine_;  // as InitApplication read it
  bool stripsMade_ = false;
  std::optional<unsigned> stripsFailure_;  // the message InitInstance shows for them
};
