#pragma once
// The application object: start-up and shut-down, the message loop with its idle-time update,
// the first look at every input event, application-level commands and message boxes.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/command.h"
#include "framework/document.h"
#include "framework/ids.h"

class CFrameWnd;
class CWnd;

// What the command line asks for.
class CCommandLineInfo {
 public:
  enum Shell { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };
  virtual ~CCommandLineInfo() = default;
  // Called for each argument; `flag` when it started with "/" or "-" (which is removed).
  virtual void ParseParam(const QString& param, bool flag, bool last);

  Shell shellCommand = FileNew;
  QString fileName;
  QString printerName;
  bool showSplash = true;
};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  // Start-up work that needs no font, which Run does while the font configuration is still being
  // read (PreloadFontConfiguration), before it sets the dialog font and calls InitInstance. It
  // must neither show nor measure anything.
  virtual void InitApplication();
  virtual bool InitInstance();
  virtual int ExitInstance();
  // Every input event before any widget sees it; true consumes it. The default lets the main
  // frame translate its accelerators.
  virtual bool PreTranslateMessage(QObject* receiver, QEvent* event);
  // Idle-time work: the main frame's update of bars and title.
  virtual void OnIdle();

  // Runs start-up, the message loop and shut-down; the result is the exit code.
  int Run();
  // Gives this application the first look at every key and mouse press (PreTranslateMessage).
  // Run does it; tests that drive input without Run call it themselves.
  void InstallInputFilter();

  // The arguments after the program's name, as the program was started; tests give their own.
  QStringList commandLine = QCoreApplication::arguments().mid(1);
  void ParseCommandLine(CCommandLineInfo& info) const;
  bool ProcessShellCommand(CCommandLineInfo& info);

  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  const std::vector<std::unique_ptr<CDocTemplate>>& docTemplates() const { return templates_; }

  // The main window, owned by the application from the moment it is set.
  void SetMainWnd(std::unique_ptr<CFrameWnd> frame);
  CFrameWnd* mainWnd() const { return mainWnd_.get(); }
  void DestroyMainWnd();

  // The title of every message box: string 57344.
  QString appTitle() const;
  int showCommand = 1;  // the show state the program was started with (SW_SHOWNORMAL)

  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

 protected:
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  void OnAppExit();

 private:
  class InputFilter;
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::unique_ptr<CFrameWnd> mainWnd_;
  std::unique_ptr<InputFilter> filter_;
  QMetaObject::Connection idleConnection_;
  bool inIdle_ = false;
};

CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();

// A message box captioned with the application's title; `style` picks the icon.
int AfxMessageBox(const QString& text, unsigned style = MB_OK);
int AfxMessageBox(unsigned stringId, unsigned style = MB_OK);
// The resources' dialog font is a Windows font: this makes its stand-in take its name and makes
// the font installed for it the font of the whole program, menus and captions too. Run does it
// before start-up.
void UseDialogFont();
// Starts reading the system's font configuration on a thread of its own, so that it overlaps the
// connection to the display; the program calls it first thing, before its QApplication.
// UseDialogFont, the first to look up a font, waits for it (WaitForFontConfiguration). Where it
// cannot start, Qt reads the configuration at the first font, as it does without it.
void PreloadFontConfiguration();
void WaitForFontConfiguration();

// Tests answer message boxes here instead of on screen; the hook sees text and style.
using MessageBoxHook = std::function<int(const QString& text, unsigned style)>;
void SetMessageBoxHookForTesting(MessageBoxHook hook);
