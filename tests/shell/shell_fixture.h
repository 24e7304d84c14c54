#pragma once
// A running program started by the program's own start-up steps, without strips, splash screen
// or command line (or, with StartRealProgram, with the program's application object and strips):
// the application's data loaded from INI files in a fresh temporary folder, the chord-window
// template, the real main frame with its bars and the chord list filled. Tests open chord windows
// and drive the bars' real widgets.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "framework/app.h"
#include "framework/frame.h"
#include "framework/view.h"
#include "model/app_data.h"
#include "model/profile/profile_file.h"
#include "resources/resource_ids.h"
#include "shell/chord_bars.h"
#include "shell/chord_doc.h"
#include "shell/main_frame.h"
#include "shell/splash.h"
#include "shell/tvl_app.h"

namespace testing_shell {

// A view that draws nothing: these tests look at documents and bars, not at the board.
class BlankView : public CView {
 public:
  void OnDraw(CDC*) override {}
};

class FixtureApp : public CWinApp {
 public:
  // As the program's application object: the splash screen looks first, then the accelerators.
  bool PreTranslateMessage(QObject* receiver, QEvent* event) override {
    return CSplashScreen::FilterAppMessage(event) || CWinApp::PreTranslateMessage(receiver, event);
  }
  ~FixtureApp() override { DestroyMainWnd(); }

  TvlAppData data;
  ChordBars bars{*this};
};

// Code page 932 bytes from a UTF-8 literal, for INI contents.
std::string Cp932(const char* utf8);

class ShellFixture : public ::testing::Test {
 protected:
  // `chordIni` is written to TAVLO.INI as bytes; MATERIAL.INI holds a standard guitar unless
  // `materialIni` is given.
  void StartProgram(const std::string& chordIni, const std::string& materialIni = {},
                    const std::string& appIni = {});
  // As StartProgram, but with the program's own application object (tvlApp_), its chord views
  // and image strips, and the main window `mainSize` large.
  void StartRealProgram(const std::string& chordIni, const std::string& materialIni,
                        const std::string& appIni, QSize mainSize);
  void TearDown() override;

  std::string Path(const char* name) const;
  std::string ReadFile(const char* name) const;
  void WriteFile(const char* name, const std::string& bytes) const;

  CTvlDoc* NewWindow();  // the New command, as the File menu gives it
  CTvlDoc* ActiveDocument() const;
  void Activate(CTvlDoc* document, int window = 0);
  void SelectChord(int index);           // as the user picks it in the chord list
  void TypeInNote(const QString& text);  // inserted at the cursor, as typed
  QString NoteText() const;
  std::string StoredNote(const char* chordName) const;
  // The idle-time update, as it runs when the program waits for input.
  void Idle() { app_->OnIdle(); }

  CMainFrame& main() const { return *main_; }
  FixtureApp& app() const { return *app_; }
  // The running program's data and bars, whichever application object runs it.
  TvlAppData& data() const { return *data_; }
  ChordBars& bars() const { return *bars_; }
  CComboBox& chordList() const { return *bars().ChordList(); }
  CEdit& noteField() const { return *bars().NoteField(); }
  bool DotShown(int k) const;

  QTemporaryDir dir_;
  std::unique_ptr<FixtureApp> app_;
  CMainFrame* main_ = nullptr;
  TvlAppData* data_ = nullptr;
  ChordBars* bars_ = nullptr;
  std::unique_ptr<CTvlApp> tvlApp_;  // only after StartRealProgram

 private:
  void WriteSettings(const std::string& chordIni, const std::string& materialIni,
                     const std::string& appIni) const;
};

}  // namespace testing_shell
