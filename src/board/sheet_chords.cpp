#include "board/sheet_chords.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/codepage.h"
#include "model/chord_notes.h"

namespace {

const ChordRecord* RecordAt(const TvlAppData& data, int chordIndex) {
  if (chordIndex < 0 || static_cast<std::size_t>(chordIndex) >= data.chordLibrary.size())
    return nullptr;
  return &data.chordLibrary[static_cast<std::size_t>(chordIndex)];
}

}  // namespace

Sheet MakeSheet(const TvlAppData& data) {
  Sheet sheet;
  sheet.material = data.material;
  sheet.instrument = codepage::FromCp932(data.material.name);
  return sheet;
}

QString ChordNoteText(const TvlAppData& data, int chordIndex) {
  const ChordRecord* record = RecordAt(data, chordIndex);
  if (record == nullptr || record->name[0] == '\0')
    return {};
  const std::string stored = ReadNote(data.ChordFile(), NameOf(*record));
  QString text = codepage::FromCp932(ExpandNoteLines(stored));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

SheetChord MakeSheetChord(const TvlAppData& data, int root, int chordIndex, int pointMode,
                          const FretMarks& fretMarks) {
  SheetChord chord;
  chord.root = root;
  chord.pointMode = pointMode;
  chord.fretMarks = fretMarks;
  if (const ChordRecord* record = RecordAt(data, chordIndex)) {
    chord.title = SheetChordTitle(root, codepage::FromCp932(NameOf(*record)));
    chord.keys = KeyboardDotsOf(*record, root);
  } else {
    chord.title = SheetChordTitle(root, {});
  }
  chord.note = ChordNoteText(data, chordIndex);
  return chord;
}
