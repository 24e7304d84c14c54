#include "shell/chord_bars.h"

#include <QApplication>

#include "base/codepage.h"
#include "base/resources.h"
#include "framework/app.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "resources/resource_ids.h"

namespace {

// The stand-in the field shows for each byte of a stored note that is no code page 932 text.
constexpr char16_t kBrokenByte = 0xFFFD;

QString ReasonText(unsigned id) {
  return LoadResourceString(id).value_or(QString());
}

std::optional<QString> RefusalText(NoteRefusal refusal) {
  switch (refusal) {
    case NoteRefusal::kNone:
      return std::nullopt;
    case NoteRefusal::kNotStorable:
      return ReasonText(ids::kNoteNotStorable);
    case NoteRefusal::kTooLong:
      return ReasonText(ids::kNoteTooLong);
  }
  return std::nullopt;
}

unsigned StoreFailureText(profile::WriteOutcome outcome) {
  switch (outcome) {
    case profile::WriteOutcome::kReadOnly:
      return ids::kNoteNotSavedReadOnly;
    case profile::WriteOutcome::kDiskFull:
      return ids::kNoteNotSavedDiskFull;
    case profile::WriteOutcome::kUnreadable:
      return ids::kNoteNotSavedUnreadable;
    default:
      return ids::kNoteNotSaved;
  }
}

}  // namespace

bool FillChordList(const ChordLibrary& library, CComboBox& list) {
  const std::size_t offered = OfferedChordCount(library);
  for (std::size_t i = 0; i < offered; ++i) {
    const int item = list.AddString(NameOf(library[i]));
    if (item == CB_ERR)
      return false;
    list.SetItemData(item, static_cast<std::intptr_t>(i));
  }
  list.SetCurSel(0);
  return true;
}

CDialogBar* ChordBars::Bar(unsigned barId) const {
  CFrameWnd* main = app_.mainWnd();
  if (main == nullptr)
    return nullptr;
  return dynamic_cast<CDialogBar*>(main->GetControlBar(barId));
}

CComboBox* ChordBars::ChordList() const {
  CDialogBar* bar = Bar(ids::kChordBar);
  return bar != nullptr ? dynamic_cast<CComboBox*>(bar->GetDlgItem(ids::kChordList)) : nullptr;
}

CEdit* ChordBars::NoteField() const {
  CDialogBar* bar = Bar(ids::kNoteBar);
  return bar != nullptr ? dynamic_cast<CEdit*>(bar->GetDlgItem(ids::kNoteField)) : nullptr;
}

bool ChordBars::HasChordBar() const {
  CDialogBar* bar = Bar(ids::kChordBar);
  return bar != nullptr && bar->IsWindow();
}

int ChordBars::SelectedChord() const {
  CComboBox* list = ChordList();
  if (list == nullptr)
    return 0;
  const auto data = list->GetItemData(list->GetCurSel());
  return data < 0 ? 0 : static_cast<int>(data);
}

void ChordBars::SelectChord(int index) const {
  if (CComboBox* list = ChordList(); list != nullptr && list->GetCurSel() != index)
    list->SetCurSel(index);
}

void ChordBars::ShowDots(const KeyboardDots& dots) const {
  CDialogBar* bar = Bar(ids::kKeyboardBar);
  if (bar == nullptr)
    return;
  for (int k = 0; k < kKeyboardKeys; ++k) {
    CWnd* dot = bar->GetDlgItem(ids::kFirstDot + k);
    if (dot == nullptr)
      return;
    dot->ShowWindow(dots[static_cast<std::size_t>(k)] ? SW_SHOW : SW_HIDE);
  }
}

// The text without the stand-ins for broken bytes that the loaded note showed; nothing when it
// holds more of them than that.
std::optional<QString> ChordBars::WithoutStandIns(QString text) const {
  if (shown_.brokenBytes == 0)
    return text;
  if (text.count(QChar(kBrokenByte)) > shown_.brokenBytes)
    return std::nullopt;
  text.remove(QChar(kBrokenByte));
  return text;
}

std::optional<std::size_t> ChordBars::TextLengthOf(const CEdit& field) const {
  const std::optional<QString> text = WithoutStandIns(field.GetUnicodeText());
  return text ? codepage::Cp932Size(*text) : std::nullopt;
}

std::size_t ChordBars::StoredLengthOf(const CEdit& field) const {
  const std::optional<QString> lines =
      WithoutStandIns(field.GetDisplayedText(QLatin1Char(kNoteLineSeparator), kNoteLineCapacity));
  return lines ? codepage::Cp932Size(*lines).value_or(0) : 0;
}

void ChordBars::ShowNote(std::string_view stored) {
  CEdit* field = NoteField();
  if (field == nullptr)
    return;
  // Start-up and every activation show the note again: for a note of many lines, filling the
  // field is most of the work.
  if (!shownStored_ || *shownStored_ != stored || shownField_ != field->GetSafeWidget()) {
    const QString shown = codepage::FromCp932(ExpandNoteLines(stored, "\n"));
    field->SetUnicodeTextInSteps(shown);
    shown_.whole = IsWholeNote(stored);
    // Each stand-in stands for one byte, and every other character converts back to as many
    // bytes as it came from.
    shown_.brokenBytes = shown.count(QChar(kBrokenByte));
    shown_.textLength = stored.size() - static_cast<std::size_t>(shown_.brokenBytes);
    shownStored_ = std::string(stored);
    shownField_ = field->GetSafeWidget();
    countedBreaks_ = 0;
  }
  if (shown_.brokenBytes > 0) {
    if (CFrameWnd* main = app_.mainWnd())
      main->SetMessageText(ReasonText(ids::kNoteBrokenBytes));
  }
}

std::optional<std::string> ChordBars::NoteToStore() const {
  CEdit* field = NoteField();
  if (field == nullptr)
    return std::nullopt;
  const QString lines = field->GetDisplayedText(QLatin1Char(kNoteLineSeparator), kNoteLineCapacity);
  return codepage::ToCp932Lossy(WithoutStandIns(lines).value_or(lines));
}

void ChordBars::ReportNoteStore(CFrameWnd& mainFrame) {
  if (!lastStore_)
    return;
  // The field keeps the text either way; the status bar tells when the file does not, until a
  // store succeeds again.
  if (*lastStore_ == profile::WriteOutcome::kWritten) {
    storeFailing_ = false;
    return;
  }
  if (!storeFailing_)
    Beep();
  storeFailing_ = true;
  mainFrame.SetMessageText(ReasonText(StoreFailureText(*lastStore_)));
}

void ChordBars::Beep() {
  ++beeps_;
  QApplication::beep();
}

void ChordBars::GuardNoteField(CEdit& field, std::function<void(const QString&)> report) {
  field.SetGuard(
      [this](const CEdit& edited) -> std::optional<QString> {
        if (edited.IsFilling())
          return ReasonText(ids::kNoteLoading);
        // Where the field cut a long paragraph at its wrap points, the text the change is
        // judged against holds those line breaks.
        shown_.textLength += static_cast<std::size_t>(edited.InsertedLineBreaks() - countedBreaks_);
        countedBreaks_ = edited.InsertedLineBreaks();
        std::optional<QString> refusal = RefusalText(
            JudgeNoteChange(shown_, TextLengthOf(edited), [&] { return StoredLengthOf(edited); }));
        if (!refusal)
          shownStored_.reset();  // the field no longer shows the note as loaded
        return refusal;
      },
      [this, report = std::move(report)](const QString& reason) {
        Beep();
        if (report)
          report(reason);
      });
}
