#include "model/chord_notes.h"

#include <QApplication>

#include "framework/app.h"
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
constexpr std::size_t kWholeNoteSize = std::size_t{16} << 20;

// The stand-in the field shows for each byte of a stored note that is no code page 932 text.
constexpr char16_t kBrokenByte = 0xFFFD;

// The length in code page 932 bytes of the text the field showed before the change being checked,
// each line break counted as its "~". Wrap points are left out: they depend on the field's width,
// which changes when the field is first shown, so a change that does not lengthen the text itself
// is a shrink whatever the field's width was when the note was loaded.
std::size_t shownTextLength = 0;
bool shownNoteComplete = true;
// How many stand-ins for broken bytes the note showed when it was loaded: those may stay in the
// field and are left out of what is stored; a new one (pasted) is refused like any character
// that code page 932 cannot hold.
qsizetype shownBrokenBytes = 0;
// Whether the last store of the note field failed; the first failure of a run beeps.
bool storeFailing = false;

const ChordRecord& ChordAt(int index) {
  return TheAppData().chordLibrary[static_cast<std::size_t>(index)];
}

// The text without the stand-ins for broken bytes that the loaded note showed; nothing when it
// holds more of them than that.
std::optional<QString> WithoutStandIns(QString text) {
  if (shownBrokenBytes == 0)
    return text;
  if (text.count(QChar(kBrokenByte)) > shownBrokenBytes)
    return std::nullopt;
  text.remove(QChar(kBrokenByte));
  return text;
}

std::optional<std::size_t> TextLengthOf(const CEdit& field) {
  const std::optional<QString> text = WithoutStandIns(field.GetUnicodeText());
  const std::optional<std::string> bytes = text ? codepage::ToCp932(*text) : std::nullopt;
  return bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt;
}

QString ReasonText(unsigned id) {
  return LoadResourceString(id).value_or(QString());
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

std::optional<profile::WriteOutcome> lastStore;
int beeps = 0;

void Beep() {
  ++beeps;
  QApplication::beep();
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
  const std::optional<QString> lines =
      WithoutStandIns(field.GetDisplayedText(u'~', kNoteLineCapacity));
  return lines ? codepage::ToCp932(*lines) : std::nullopt;
}

void InstallNoteGuard(CEdit& field, std::function<void(const QString&)> report) {
  field.SetGuard(
      [](const CEdit& edited) -> std::optional<QString> {
        if (!shownNoteComplete)
          return LoadResourceString(ids::kNoteTooLong).value_or(QString());
        const std::optional<std::size_t> length = TextLengthOf(edited);
        if (!length)
          return LoadResourceString(ids::kNoteNotStorable).value_or(QString());
        // The stored form is never shorter than the text: only a text that fits needs its
        // wrap points counted.
        const bool tooLong =
            *length > kNoteReadableBytes ||
            StoredNoteOf(edited).value_or(std::string()).size() > kNoteReadableBytes;
        if (tooLong && *length > shownTextLength)
          return LoadResourceString(ids::kNoteTooLong).value_or(QString());
        shownTextLength = *length;
        return std::nullopt;
      },
      [report = std::move(report)](const QString& reason) {
        Beep();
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
  shownBrokenBytes = field->GetUnicodeText().count(QChar(kBrokenByte));
  shownTextLength = TextLengthOf(*field).value_or(stored.size());
  if (shownBrokenBytes > 0) {
    if (CFrameWnd* main = AfxGetMainWnd())
      main->SetMessageText(ReasonText(ids::kNoteBrokenBytes));
  }
}

void CTvlDoc::SaveNote() {
  if (noteDirty == 0)
    return;
  CEdit* field = FindNoteField();
  std::string stored;
  if (field != nullptr) {
    const QString lines = field->GetDisplayedText(u'~', kNoteLineCapacity);
    stored = codepage::ToCp932Lossy(WithoutStandIns(lines).value_or(lines));
  }
  noteDirty = 0;
  chordIndex = GetChordIndex();
  if (field == nullptr)
    return;
  lastStore =
      profile::WriteValue(TheAppData().ChordFile(), kNoteSection, ChordAt(chordIndex).name, stored);
}

int NoteFieldBeeps() {
  return beeps;
}

void StoreNoteChange(CFrameWnd& mainFrame) {
  CFrameWnd* active = mainFrame.GetActiveFrame();
  auto* document =
      active != nullptr ? dynamic_cast<CTvlDoc*>(active->GetActiveDocument()) : nullptr;
  if (document == nullptr)
    return;
  document->noteDirty = 1;
  lastStore.reset();
  document->SaveNote();
  if (!lastStore)
    return;
  // The field keeps the text either way; the status bar tells when the file does not, until a
  // store succeeds again.
  if (*lastStore == profile::WriteOutcome::kWritten) {
    storeFailing = false;
    return;
  }
  if (!storeFailing)
    Beep();
  storeFailing = true;
  mainFrame.SetMessageText(ReasonText(StoreFailureText(*lastStore)));
}
