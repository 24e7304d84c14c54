#include "shell/chord_doc.h"

#include "framework/app.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "resources/resource_ids.h"
#include "shell/chord_bars.h"

CTvlDoc::CTvlDoc(TvlAppData& app, ChordBars& bars) : app_(app), bars_(bars) {
  ComputeMarks();
}

const ChordRecord& CTvlDoc::Chord() const {
  return app_.chordLibrary[static_cast<std::size_t>(chordIndex)];
}

int CTvlDoc::GetChordIndex() const {
  return bars_.SelectedChord();
}

std::string CTvlDoc::MakeTitle() {
  chordIndex = GetChordIndex();
  std::string title(RootNames[static_cast<std::size_t>(root)]);
  title += NameOf(Chord());
  return title;
}

void CTvlDoc::ComputeMarks() {
  chordIndex = GetChordIndex();
  ComputeMarksFor(chordIndex);
  ShowKeyboard();
  LoadNote();
}

void CTvlDoc::ComputeMarksFor(int index) {
  ComputeFretMarks(app_.chordLibrary[static_cast<std::size_t>(index)], root, app_.material,
                   fretMarks);
}

void CTvlDoc::ShowKeyboard() {
  bars_.ShowDots(KeyboardDotsOf(Chord(), root));
}

void CTvlDoc::LoadNote() {
  if (bars_.NoteField() == nullptr)
    return;
  bars_.ShowNote(ReadNote(app_.ChordFile(), NameOf(Chord())));
}

void CTvlDoc::SaveNote() {
  if (noteDirty == 0)
    return;
  const std::optional<std::string> stored = bars_.NoteToStore();
  noteDirty = 0;
  chordIndex = GetChordIndex();
  if (!stored)
    return;
  bars_.NoteStored(WriteNote(app_.ChordFile(), NameOf(Chord()), *stored));
}

bool CTvlDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument())
    return false;
  root = 0;
  pointMode = app_.pointMode;
  Refresh();
  return true;
}

bool CTvlDoc::OnOpenDocument(const std::string& path) {
  pointMode = app_.pointMode;
  return CDocument::OnOpenDocument(path);
}

void CTvlDoc::Refresh() {
  SetTitle(MakeTitle());
  ComputeMarks();
  UpdateAllViews(nullptr);
}

void CTvlDoc::ShowChord(int newRoot, int newChordIndex) {
  bars_.SelectChord(newChordIndex);
  root = newRoot;
  Refresh();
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
  app_.pointMode = pointMode;
  UpdateAllViews(nullptr);
}

void CTvlDoc::OnUpdatePointMode(CCmdUI* ui) {
  ui->SetCheck(ui->m_nID == static_cast<unsigned>(pointMode) + ids::kFirstPointMode ? 1 : 0);
}

namespace {

CTvlDoc* ActiveChordDocument(CFrameWnd* main) {
  CFrameWnd* active = main != nullptr ? main->GetActiveFrame() : nullptr;
  return active != nullptr ? dynamic_cast<CTvlDoc*>(active->GetActiveDocument()) : nullptr;
}

}  // namespace

void RecomputeAllChordDocuments(const CWinApp& app) {
  for (const auto& docTemplate : app.docTemplates()) {
    for (CDocument* document : docTemplate->GetDocuments()) {
      auto* chordDocument = dynamic_cast<CTvlDoc*>(document);
      if (chordDocument == nullptr)
        continue;
      chordDocument->ComputeMarksFor(chordDocument->chordIndex);
      chordDocument->UpdateAllViews(nullptr);
    }
  }
  // The bars follow the active window, whose chord type the chord list shows.
  if (CTvlDoc* document = ActiveChordDocument(app.mainWnd())) {
    document->ShowKeyboard();
    document->LoadNote();
  }
}

void StoreNoteChange(CFrameWnd& mainFrame) {
  CTvlDoc* document = ActiveChordDocument(&mainFrame);
  if (document == nullptr)
    return;
  document->noteDirty = 1;
  document->bars().ForgetNoteStore();
  document->SaveNote();
  document->bars().ReportNoteStore(mainFrame);
}
