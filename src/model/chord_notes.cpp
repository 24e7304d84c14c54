#include "model/chord_notes.h"

#include <QApplication>

#include "framework/codepage.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/resources.h"
#include "model/app_data.h"
#include "model/chord_doc.h"
#include "model/profile/profile_file.h"
#include "resources/resource_ids.h"

namespace {

// Notes are read whole, whatever their length, so that what the field shows is what is stored
// and an edit never replaces a long note by a cut copy. This cap only guards against a file
// that holds an absurd value; such a note is shown but cannot be edited.
constexpr std::size_t kWholeNoteSize = std::size_t{1} << 20;

// The length in code page 932 bytes of the text the field showed before the change being checked,
// each line break counted as its "~". Wrap points are left out: they depend on the field's width,
// which changes when the field is first shown, so a change that does not lengthen the text itself
// is a shrink whatever the field's width was when the note was loaded.
std::size_t shownTextLength = 0;
bool shownNoteComplete = true;

const ChordRecord& ChordAt(int index) {
  return TheAppData().chordLibrary[static_cast<std::size_t>(index)];
}

std::optional<std::size_t> TextLengthOf(const CEdit& field) {
  const std::optional<std::string> bytes = codepage::ToCp932(field.GetUnicodeText());
  return bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt;
}

}  // namespace

std::string ExpandNoteLines(std::string_view stored) {
  std::string text;
  text.reserve(stored.size() + 16);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char byte = stored[i];
    if (codepage::IsLeadByte(static_cast<unsigned char>(byte)) && i + 1 < stored.size()) {
      text += byte;
      text += stored[++i];
    } else if (byte == '~') {
      text += "\r\n";
    } else {
      text += byte;
    }
  }
  return text;
}

std::optional<std::string> StoredNoteOf(const CEdit& field) {
  std::string stored;
  const int lines = field.GetLineCount();
  for (int i = 0; i < lines; ++i) {
    if (i > 0)
      stored += '~';
    std::optional<std::string> line =
        codepage::ToCp932(field.GetUnicodeLine(i).left(kNoteLineCapacity));
    if (!line)
      return std::nullopt;
    stored += *line;
  }
  return stored;
}

void InstallNoteGuard(CEdit& field, std::function<void(const QString&)> report) {
  field.SetGuard(
      [](const CEdit& edited) -> std::optional<QString> {
        if (!shownNoteComplete)
          return LoadResourceString(ids::kNoteTooLong).value_or(QString());
        const std::optional<std::string> stored = StoredNoteOf(edited);
        const std::optional<std::size_t> length = TextLengthOf(edited);
        if (!stored || !length)
          return LoadResourceString(ids::kNoteNotStorable).value_or(QString());
        if (stored->size() > kNoteReadableBytes && *length > shownTextLength)
          return LoadResourceString(ids::kNoteTooLong).value_or(QString());
        shownTextLength = *length;
        return std::nullopt;
      },
      [report = std::move(report)](const QString& reason) {
        QApplication::beep();
        if (report)
          report(reason);
      });
}

void CTvlDoc::LoadNote() {
  CEdit* field = FindNoteField();
  if (field == nullptr)
    return;
  const std::string stored = profile::GetString(TheAppData().ChordFile(), kNoteSection,
                                                ChordAt(chordIndex).name, "", kWholeNoteSize);
  field->SetText(ExpandNoteLines(stored));
  shownNoteComplete = stored.size() + 1 < kWholeNoteSize;
  shownTextLength = TextLengthOf(*field).value_or(stored.size());
}

void CTvlDoc::SaveNote() {
  if (noteDirty == 0)
    return;
  CEdit* field = FindNoteField();
  std::string stored;
  const int lines = field != nullptr ? field->GetLineCount() : 0;
  for (int i = 0; i < lines; ++i) {
    if (i > 0)
      stored += '~';
    stored += field->GetLine(i, kNoteLineCapacity);
  }
  noteDirty = 0;
  chordIndex = GetChordIndex();
  if (field == nullptr)
    return;
  profile::WriteString(TheAppData().ChordFile(), kNoteSection, ChordAt(chordIndex).name, stored);
}

void StoreNoteChange(CFrameWnd& mainFrame) {
  CFrameWnd* active = mainFrame.GetActiveFrame();
  auto* document =
      active != nullptr ? dynamic_cast<CTvlDoc*>(active->GetActiveDocument()) : nullptr;
  if (document == nullptr)
    return;
  document->noteDirty = 1;
  document->SaveNote();
}
