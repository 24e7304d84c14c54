#pragma once
// The frame of one chord window. The bars are shared by all chord windows, so a window that
// becomes active brings the chord list, the keyboard dots and the note field in line with its
// document, and a window that stops being active has its note stored.
#include "framework/frame.h"

class ChordBars;

class CChildFrame : public CMDIChildWnd {
 public:
  // On the application's bars, which outlive every chord window.
  explicit CChildFrame(ChordBars& bars) : bars_(bars) {}

  void OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) override;

 private:
  ChordBars& bars_;
};
