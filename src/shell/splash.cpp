#include "shell/splash.h"

void CSplashScreen::SetSplashEnabled(bool) {}
void CSplashScreen::ShowSplash(CFrameWnd*) {}
