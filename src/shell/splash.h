#pragma once
// The splash screen: the title picture over the still hidden main window at start-up, gone after
// 750 ms or at the first key press or mouse click.
class CFrameWnd;
class QEvent;

class CSplashScreen {
 public:
  static void SetSplashEnabled(bool enabled);
  static void ShowSplash(CFrameWnd* owner);
  // True when the event dismissed the splash screen and is consumed.
  static bool FilterAppMessage(QEvent* event);
};
