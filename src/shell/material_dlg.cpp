#include "shell/material_dlg.h"

#include <string_view>

#include "framework/app.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "resources/resource_ids.h"

CMaterialDlg::CMaterialDlg(const TvlAppData& app) : CDialog(ids::kMaterialDialog), app_(app) {}

CMaterialDlg::~CMaterialDlg() = default;

bool CMaterialDlg::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CMaterialDlg> kMap[] = {
      OnNotify(ids::kStringsField, EN_KILLFOCUS, &CMaterialDlg::OnStringsKillFocus),
      OnNotify(ids::kPresetList, CBN_SELENDOK, &CMaterialDlg::OnPresetSelected),
  };
  return Dispatch<CMaterialDlg>(*this, kMap, id, code, ui, probe) ||
         CDialog::OnCommandMap(id, code, ui, probe);
}

void CMaterialDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, ids::kPresetList, presetList);
  DDX_Text(dx, ids::kStringsField, stringsValue);
  DDV_MinMaxInt(dx, stringsValue, 1, kMaxStrings);
  DDX_Text(dx, ids::kFretsField, fretsValue);
  DDV_MinMaxInt(dx, fretsValue, 1, kMaxFrets);
}

bool CMaterialDlg::OnInitDialog() {
  FillTuningLists();
  CDialog::OnInitDialog();

  material = app_.material;
  stringsValue = material.stringCount;
  fretsValue = material.fretCount;
  UpdateData(false);
  SelectTunings(material);

  FillPresetList();
  if (presetList != nullptr)
    presetList->SelectString(0, app_.material.name);
  EnableTuningLists();
  // The focus goes to the first control of the tab order, the string count.
  return true;
}

CComboBox* CMaterialDlg::TuningList(int k) const {
  return dynamic_cast<CComboBox*>(GetDlgItem(ids::kFirstTuningList + k));
}

void CMaterialDlg::FillTuningLists() {
  for (int k = 0; k < kMaxStrings; ++k) {
    if (CComboBox* list = TuningList(k)) {
      // Item k names pitch class k, so a list's selection is the string's tuning.
      for (std::string_view pitch : RootNames)
        list->AddString(pitch);
    }
  }
}

void CMaterialDlg::SelectTunings(const MaterialRecord& record) {
  for (int k = 0; k < kMaxStrings; ++k) {
    if (CComboBox* list = TuningList(k))
      list->SetCurSel(record.tuning[static_cast<std::size_t>(k)]);
  }
}

void CMaterialDlg::FillPresetList() {
  if (presetList == nullptr)
    return;
  for (const std::string& name : PresetNames(app_.MaterialFile())) {
    const int index = presetList->AddString(name);
    if (index == CB_ERR)
      break;
    presetList->SetItemData(index, static_cast<std::intptr_t>(presetNames_.size()));
    presetNames_.emplace_back(name);
  }
}

std::string CMaterialDlg::SelectedPresetName() const {
  if (presetList == nullptr)
    return {};
  const std::intptr_t entry = presetList->GetItemData(presetList->GetCurSel());
  if (entry < 0 || static_cast<std::size_t>(entry) >= presetNames_.size())
    return {};
  return presetNames_[static_cast<std::size_t>(entry)];
}

void CMaterialDlg::EnableTuningLists() {
  // A failure has been shown already; the lists follow whatever count the exchange left.
  UpdateData(true);
  for (int k = 0; k < kMaxStrings; ++k) {
    if (CComboBox* list = TuningList(k))
      list->EnableWindow(k < stringsValue);
  }
}

void CMaterialDlg::OnStringsKillFocus() {
  EnableTuningLists();
}

void CMaterialDlg::OnPresetSelected() {
  const std::string name = SelectedPresetName();
  if (name.empty())
    return;
  MaterialRecord preset;
  app_.LoadMaterial(name, preset);
  stringsValue = preset.stringCount;
  fretsValue = preset.fretCount;
  // The sound has no control of its own: the chosen preset's program goes with the instrument.
  material.program = preset.program;
  UpdateData(false);
  EnableTuningLists();
  SelectTunings(preset);
}

// Takes every list's selection into the working copy, those beyond the string count as well, so
// that they are back in use when the count is raised. False at an enabled list without one.
bool CMaterialDlg::StoreTunings() {
  for (int k = 0; k < kMaxStrings; ++k) {
    CComboBox* list = TuningList(k);
    if (list == nullptr)
      continue;
    const int selection = list->GetCurSel();
    if (selection == CB_ERR && list->IsWindowEnabled()) {
      AfxMessageBox(ids::kTuningMissing, MB_OK);
      return false;
    }
    material.tuning[static_cast<std::size_t>(k)] = selection;
  }
  return true;
}

void CMaterialDlg::OnOK() {
  if (!UpdateData(true) || !StoreTunings())
    return;
  material.fretCount = fretsValue;
  material.stringCount = stringsValue;
  // Without a selected preset the instrument keeps its name: an empty name would be saved and
  // load, at the next start, as an unnamed instrument of six strings tuned to C.
  if (std::string name = SelectedPresetName(); !name.empty())
    material.name = std::move(name);
  CDialog::OnOK();
}
