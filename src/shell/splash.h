#pragma once
// The splash screen: the title picture over the still hidden main window at start-up, gone after
// 750 ms or at the first key press or mouse click.
#include <QPixmap>

#include "framework/window.h"

class CFrameWnd;
class QEvent;
class QObject;

class CSplashScreen : public CWnd {
 public:
  ~CSplashScreen() override;

  // Whether a splash window may be shown at all; start-up decides from its command line.
  static void SetSplashEnabled(bool enabled);
  // Reads the picture of the next splash window ahead of it, where splashes are enabled: start-up
  // does it while it needs no font yet. The window takes it when it is for the same screen density
  // and reads its own otherwise.
  static void ReadPictureAhead();
  // Shows the splash window over `owner` (may be null), unless splashes are disabled or one
  // exists already.
  static void ShowSplash(CWnd* owner);
  // The application's first look at every input event: true when the event was a key press or
  // a mouse press that dismissed the splash window, and is consumed.
  static bool FilterAppMessage(QEvent* event);
  // Ends this splash window; the object deletes itself with its window.
  void HideSplash();
  // Destroys the window; the object goes with it.
  void DestroyWindow() override;

  static bool IsSplashEnabled() { return splashEnabled; }
  // The one splash window that exists, or null.
  static CSplashScreen* ActiveSplash() { return activeSplash; }

  // The timer that ends the splash and its interval.
  static constexpr int kTimerId = 1;
  static constexpr int kTimerMs = 750;

 protected:
  // The window is gone, whoever destroyed it: the object goes too.
  virtual void PostNcDestroy();

 private:
  class Window;
  CSplashScreen() = default;
  bool Create(CWnd* owner);
  int OnCreate();
  void OnPaint(QWidget& device);
  void OnTimer(int timerId);
  // Takes the window off the screen and lets go of it; its widget is freed later.
  void ReleaseWindow();
  void OnWindowGone();

  QPixmap picture;                // from the window's creation to its first paint
  double devicePixelRatio = 1.0;  // of the screen the picture was chosen for

  static inline bool splashEnabled = false;
  static inline CSplashScreen* activeSplash = nullptr;
};
