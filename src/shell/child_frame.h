#pragma once
// The frame of one chord window. The bars are shared by all chord windows, so a window that
// becomes active brings the chord list, the keyboard dots and the note field in line with its
// document, and a window that stops being active has its note stored.
#include "framework/frame.h"

class CChildFrame : public CMDIChildWnd {
 public:
  void OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) override;
};
