#pragma once
// The instrument dialog: string count, fret count and the tuning of every string, by hand or
// from a preset of the material file. It edits a copy; OK hands the copy back.
#include "framework/dialog.h"
#include "model/material.h"

class CMaterialDlg : public CDialog {
 public:
  CMaterialDlg();
  MaterialRecord material;
};
