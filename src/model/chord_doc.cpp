#include "model/chord_doc.h"

#include "framework/app.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "model/app_data.h"
#include "resources/resource_ids.h"

CDialogBar* FindBar(unsigned barId) {
  CFrameWnd* main = AfxGetMainWnd();
  if (main == nullptr)
    return nullptr;
  return dynamic_cast<CDialogBar*>(main->GetControlBar(barId));
}

CComboBox* FindChordList() {
  CDialogBar* bar = FindBar(ids::kChordBar);
  return bar != nullptr ? dynamic_cast<CComboBox*>(bar->GetDlgItem(ids::kChordList)) : nullptr;
}

CEdit* FindNoteField() {
  CDialogBar* bar = FindBar(ids::kNoteBar);
  return bar != nullptr ? dynamic_cast<CEdit*>(bar->GetDlgItem(ids::kNoteField)) : nullptr;
}

CTvlDoc::CTvlDoc() {
  ComputeMarks();
}

int CTvlDoc::GetChordIndex() const {
  CComboBox* list = FindChordList();
  if (list == nullptr)
    return 0;
  const auto data = list->GetItemData(list->GetCurSel());
  return data < 0 ? 0 : static_cast<int>(data);
}

std::string CTvlDoc::MakeTitle() {
  chordIndex = GetChordIndex();
  std::string title(RootNames[static_cast<size_t>(root)]);
  title += TheAppData().chordLibrary[static_cast<size_t>(chordIndex)].name;
  return title;
}

void CTvlDoc::ComputeMarks() {
  chordIndex = GetChordIndex();
  ComputeMarksFor(chordIndex);
  ShowKeyboard();
  LoadNote();
}

void CTvlDoc::ComputeMarksFor(int index) {
  const TvlAppData& app = TheAppData();
  const ChordRecord& chord = app.chordLibrary[static_cast<size_t>(index)];
  // Fold the two octaves onto twelve pitch classes: the lower octave's value wins where it has
  // one, the upper octave's fills in where it has none.
  std::array<std::int32_t, 12> fold{};
  for (size_t k = 0; k < kDegreeCount; ++k) {
    if (fold[k % 12] == 0)
      fold[k % 12] = chord.degree[k];
  }
  const MaterialRecord& material = app.material;
  for (int i = 0; i < material.stringCount; ++i) {
    for (int j = 0; j < material.fretCount; ++j) {
      // The interval from the root up to the pitch at this position, within one octave.
      const int interval = (material.tuning[static_cast<size_t>(i)] % 12 + j - root + 12) % 12;
      fretMarks[static_cast<size_t>(j)][static_cast<size_t>(i)] =
          fold[static_cast<size_t>(interval)];
    }
  }
}

void CTvlDoc::ShowKeyboard() {
  const ChordRecord& chord = TheAppData().chordLibrary[static_cast<size_t>(chordIndex)];
  std::array<std::int32_t, ids::kDotCount> keys{};
  for (size_t k = 0; k < kDegreeCount; ++k)
    keys[static_cast<size_t>(root) + k] = chord.degree[k];
  CDialogBar* bar = FindBar(ids::kKeyboardBar);
  if (bar == nullptr)
    return;
  for (int k = 0; k < ids::kDotCount; ++k) {
    CWnd* dot = bar->GetDlgItem(ids::kFirstDot + k);
    if (dot == nullptr)
      return;
    dot->ShowWindow(keys[static_cast<size_t>(k)] != 0 ? SW_SHOW : SW_HIDE);
  }
}

bool CTvlDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument())
    return false;
  root = 0;
  pointMode = TheAppData().pointMode;
  Refresh();
  return true;
}

bool CTvlDoc::OnOpenDocument(const std::string& path) {
  pointMode = TheAppData().pointMode;
  return CDocument::OnOpenDocument(path);
}

// A chord document has nothing to store and reads nothing.
void CTvlDoc::Serialize(CArchive&) {}

void CTvlDoc::Refresh() {
  SetTitle(MakeTitle());
  ComputeMarks();
  UpdateAllViews(nullptr);
}

bool CTvlDoc::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CTvlDoc> kMap[] = {
      OnNotify(ids::kChordList, CBN_SELCHANGE, &CTvlDoc::OnChordSelChange),
      OnCommandRange(ids::kFirstRoot, ids::kLastRoot, &CTvlDoc::OnRoot),
      OnUpdateRange(ids::kFirstRoot, ids::kLastRoot, &CTvlDoc::OnUpdateRoot),
      OnCommandRange(ids::kFirstPointMode, ids::kLastPointMode, &CTvlDoc::OnPointMode),
      OnUpdateRange(ids::kFirstPointMode, ids::kLastPointMode, &CTvlDoc::OnUpdatePointMode),
  };
  return Dispatch<CTvlDoc>(*this, kMap, id, code, ui, probe) ||
         CDocument::OnCommandMap(id, code, ui, probe);
}

void CTvlDoc::OnChordSelChange() {
  Refresh();
}

void CTvlDoc::OnRoot(unsigned id) {
  root = static_cast<int>(id - ids::kFirstRoot);
  Refresh();
}

// The current root's item and button are disabled, so choosing it again does nothing.
void CTvlDoc::OnUpdateRoot(CCmdUI* ui) {
  ui->Enable(ui->m_nID != static_cast<unsigned>(root) + ids::kFirstRoot);
}

void CTvlDoc::OnPointMode(unsigned id) {
  pointMode = static_cast<int>(id - ids::kFirstPointMode);
  TheAppData().pointMode = pointMode;
  UpdateAllViews(nullptr);
}

void CTvlDoc::OnUpdatePointMode(CCmdUI* ui) {
  ui->SetCheck(ui->m_nID == static_cast<unsigned>(pointMode) + ids::kFirstPointMode ? 1 : 0);
}

void RecomputeAllChordDocuments() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr)
    return;
  for (const auto& docTemplate : app->docTemplates()) {
    for (CDocument* document : docTemplate->GetDocuments()) {
      auto* chordDocument = dynamic_cast<CTvlDoc*>(document);
      if (chordDocument == nullptr)
        continue;
      chordDocument->ComputeMarksFor(chordDocument->chordIndex);
      chordDocument->UpdateAllViews(nullptr);
    }
  }
  // The bars follow the active window, whose chord type the chord list shows.
  CFrameWnd* main = AfxGetMainWnd();
  CFrameWnd* active = main != nullptr ? main->GetActiveFrame() : nullptr;
  if (auto* document =
          active != nullptr ? dynamic_cast<CTvlDoc*>(active->GetActiveDocument()) : nullptr) {
    document->ShowKeyboard();
    document->LoadNote();
  }
}
