#pragma once
// A running program without its start-up sequence: the application's data loaded from INI files
// in a fresh temporary folder, the real main frame with its bars, the chord-window template and
// the chord list filled. Tests open chord windows and drive the bars' real widgets.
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
#include "model/chord_doc.h"
#include "model/profile/profile_file.h"
#include "resources/resource_ids.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/splash.h"

namespace testing_shell {

// A view that draws nothing: these tests look at documents and bars, not at the board.
class BlankView : public CView {
 public:
  void OnDraw(CDC*) override {}
};

class FixtureApp : public CWinApp, public TvlAppData {
 public:
  FixtureApp() { SetTheAppData(this); }
  // As the program's application object: the splash screen looks first, then the accelerators.
  bool PreTranslateMessage(QObject* receiver, QEvent* event) override {
    return CSplashScreen::FilterAppMessage(event) || CWinApp::PreTranslateMessage(receiver, event);
  }
  ~FixtureApp() override {
    DestroyMainWnd();
    SetTheAppData(nullptr);
  }
};

// Code page 932 bytes from a UTF-8 literal, for INI contents.
std::string Cp932(const char* utf8);

class ShellFixture : public ::testing::Test {
 protected:
  // `chordIni` is written to TAVLO.INI as bytes; MATERIAL.INI holds a standard guitar unless
  // `materialIni` is given.
  void StartProgram(const std::string& chordIni, const std::string& materialIni = {},
                    const std::string& appIni = {});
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
  CComboBox& chordList() const { return *FindChordList(); }
  CEdit& noteField() const { return *FindNoteField(); }
  bool DotShown(int k) const;

  QTemporaryDir dir_;
  std::unique_ptr<FixtureApp> app_;
  CMainFrame* main_ = nullptr;
};

}  // namespace testing_shell
