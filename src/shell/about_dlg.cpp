#include "shell/about_dlg.h"

#include "resources/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(ids::kAboutDialog) {}
