#pragma once
// The instrument dialog: string count, fret count and the tuning of every string, by hand or
// from a preset of the material file. It edits a copy; OK hands the copy back.
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "model/material.h"

class TvlAppData;

class CMaterialDlg : public CDialog {
 public:
  // Shows the application's instrument and offers the presets of its material file.
  explicit CMaterialDlg(const TvlAppData& app);
  ~CMaterialDlg() override;

  // The working copy; after OK, the instrument the user confirmed.
  MaterialRecord material;
  // The preset list, control 1020, attached by the data exchange.
  CComboBox* presetList = nullptr;
  // The counts as the fields hold them, exchanged with fields 1012 and 1013.
  int stringsValue = 0;
  int fretsValue = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

 private:
  CComboBox* TuningList(int k) const;
  void FillTuningLists();
  void SelectTunings(const MaterialRecord& record);
  void FillPresetList();
  // The preset's name exactly as the material file spells it; empty when nothing is selected.
  std::string SelectedPresetName() const;
  void EnableTuningLists();
  bool StoreTunings();

  void OnStringsKillFocus();
  void OnPresetSelected();

  const TvlAppData& app_;

  // The names behind the preset list's items, as read from the file: a list item holds Unicode,
  // and not every name survives the trip there and back.
  std::vector<std::string> presetNames_;
};
