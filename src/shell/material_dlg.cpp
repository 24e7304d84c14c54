#include "shell/material_dlg.h"

#include "resources/resource_ids.h"

CMaterialDlg::CMaterialDlg() : CDialog(ids::kMaterialDialog) {}
