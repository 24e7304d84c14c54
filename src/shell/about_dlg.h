#pragma once
// The About box: the title picture, the product name with its version, and a few words on the
// program.
#include "framework/dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
};
