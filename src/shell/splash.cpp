#include "shell/splash.h"

void CSplashScreen::SetSplashEnabled(bool) {}
void CSplashScreen::ShowSplash(CFrameWnd*) {}
bool CSplashScreen::FilterAppMessage(QEvent*) {
  return false;
}
