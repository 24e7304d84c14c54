// Chord documents and chord notes, driven through the real main frame, bars and files.
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/codepage.h"
#include "model/chord_notes.h"
#include "pointer.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

// Index 0 "M" and 1 "m" are triads; 2 "M2" spans two octaves; 3 "chromatic" labels every
// interval of the lower octave with its own value (interval + 1); 4 "fold" tests the octave fold;
// 5 a second "M", sharing the first one's note.
const std::string kLibrary =
    "[VOICE]\r\n"
    "M=10005008\r\n"
    "m=10040008\r\n"
    "M2=1000500800005000H00K\r\n"
    "chromatic=123456789ABC\r\n"
    "fold=100300000000000A7\r\n"
    "M=10005008\r\n";

class ChordDocTest : public ShellFixture {
 protected:
  void SetUp() override { StartProgram(kLibrary); }
};

// ---------------------------------------------------------------------------------------------
// Marks and keyboard (the arithmetic itself is tested with the model)

TEST_F(ChordDocTest, KeyboardShowsTwoOctavesFromTheRoot) {
  for (int root : {0, 11}) {
    SCOPED_TRACE(root);
    CTvlDoc* doc = NewWindow();
    SelectChord(2);
    main().RunUserCommand(ids::kFirstRoot + static_cast<unsigned>(root));
    ASSERT_EQ(doc->root, root);
    for (int k = 0; k < ids::kDotCount; ++k) {
      const int step = k - root;
      const bool tone =
          step == 0 || step == 4 || step == 7 || step == 12 || step == 16 || step == 19;
      EXPECT_EQ(DotShown(k), tone) << "key " << k;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Titles and commands

TEST_F(ChordDocTest, TitleJoinsRootAndChordName) {
  CTvlDoc* doc = NewWindow();
  EXPECT_EQ(doc->GetTitle(), "CM");
  SelectChord(1);
  main().RunUserCommand(ids::kFirstRoot + 1);
  EXPECT_EQ(doc->GetTitle(), "C#/Dbm");
  Idle();
  EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - C#/Dbm"));
}

TEST_F(ChordDocTest, CurrentRootIsDisabledAndPointModeChecked) {
  CTvlDoc* doc = NewWindow();
  CCmdUI current(ids::kFirstRoot);
  DoUpdate(current, main(), true);
  EXPECT_FALSE(current.enabled);
  main().RunUserCommand(ids::kFirstRoot);  // disabled: nothing happens
  main().RunUserCommand(ids::kFirstPointMode + 2);
  EXPECT_EQ(doc->pointMode, 2);
  EXPECT_EQ(data().pointMode, 2);
  CCmdUI mode(ids::kFirstPointMode + 2);
  DoUpdate(mode, main(), true);
  EXPECT_EQ(mode.checked, 1);
  EXPECT_TRUE(mode.enabled);
}

class EmptyLibraryTest : public ShellFixture {
 protected:
  void SetUp() override { StartProgram(""); }
};

TEST_F(EmptyLibraryTest, TitleIsTheRootAloneAndNothingIsMarked) {
  CTvlDoc* doc = NewWindow();
  EXPECT_EQ(doc->GetTitle(), "C");
  EXPECT_EQ(doc->chordIndex, 0);
  EXPECT_EQ(chordList().GetCount(), 0);
  for (int k = 0; k < ids::kDotCount; ++k)
    EXPECT_FALSE(DotShown(k));
  EXPECT_EQ(doc->fretMarks[0][0], 0);
}

// ---------------------------------------------------------------------------------------------
// Recomputing after an instrument change

TEST_F(ChordDocTest, RecomputeKeepsEveryDocumentsChordTypeAndShowsTheActiveOne) {
  CTvlDoc* first = NewWindow();
  SelectChord(1);
  TypeInNote(QStringLiteral("minor note"));
  CTvlDoc* second = NewWindow();
  SelectChord(3);
  ASSERT_EQ(first->chordIndex, 1);
  ASSERT_EQ(second->chordIndex, 3);
  data().material.tuning[0] = 0;
  RecomputeAllChordDocuments(app());
  EXPECT_EQ(first->chordIndex, 1);
  EXPECT_EQ(second->chordIndex, 3);
  EXPECT_EQ(first->fretMarks[3][0], 4);   // the minor third of C on the retuned string
  EXPECT_EQ(second->fretMarks[3][0], 4);  // chromatic: interval 3 is labelled 4
  EXPECT_EQ(chordList().GetCurSel(), 3);
  EXPECT_EQ(NoteText(), QString());
  Activate(first);
  EXPECT_EQ(chordList().GetCurSel(), 1);
  EXPECT_EQ(NoteText(), QStringLiteral("minor note"));
}

// ---------------------------------------------------------------------------------------------
// Notes

TEST_F(ChordDocTest, LinesAreStoredJoinedByTildeAndComeBackAsLines) {
  NewWindow();
  TypeInNote(QStringLiteral("a\nb"));
  EXPECT_EQ(StoredNote("M"), "a~b");
  TypeInNote(QStringLiteral("\nx~y"));
  SelectChord(1);
  SelectChord(0);
  EXPECT_EQ(NoteText(), QStringLiteral("a\nb\nx\ny"));
}

TEST_F(ChordDocTest, DeletingAllTextKeepsTheKey) {
  NewWindow();
  TypeInNote(QStringLiteral("z"));
  noteField().plainWidget()->selectAll();
  noteField().plainWidget()->textCursor().removeSelectedText();
  EXPECT_EQ(StoredNote("M"), "");
}

TEST_F(ChordDocTest, KatakanaMiIsNotSplitAtLoad) {
  WriteFile("TAVLO.INI", kLibrary + "[NOTE]\r\nm=" + Cp932("ミ") + "~" + Cp932("ミミ") + "\r\n");
  NewWindow();
  SelectChord(1);
  EXPECT_EQ(NoteText(), QStringLiteral("ミ\nミミ"));
}

TEST_F(ChordDocTest, OneNotePerChordName) {
  CTvlDoc* first = NewWindow();
  TypeInNote(QStringLiteral("shared"));
  NewWindow();
  main().RunUserCommand(ids::kFirstRoot + 5);
  EXPECT_EQ(NoteText(), QStringLiteral("shared"));  // another root, the same chord type
  SelectChord(5);                                   // another record of the same name
  EXPECT_EQ(NoteText(), QStringLiteral("shared"));
  TypeInNote(QStringLiteral("!"));
  Activate(first);
  EXPECT_EQ(NoteText(), QStringLiteral("shared!"));
  SelectChord(1);
  EXPECT_EQ(NoteText(), QString());  // no stored note replaces the previous text
}

TEST_F(ChordDocTest, LoadingNeverWrites) {
  WriteFile("TAVLO.INI", kLibrary + "[NOTE]\r\nM=kept\r\n");
  const std::string before = ReadFile("TAVLO.INI");
  NewWindow();
  SelectChord(1);
  SelectChord(0);
  NewWindow();
  EXPECT_EQ(NoteText(), QStringLiteral("kept"));
  EXPECT_EQ(ReadFile("TAVLO.INI"), before);
}

TEST_F(ChordDocTest, TypingWithNoChordWindowStoresNothing) {
  NewWindow();
  main().MDIGetActive()->DestroyWindow();
  const std::string before = ReadFile("TAVLO.INI");
  TypeInNote(QStringLiteral("lost in the air"));
  EXPECT_EQ(ReadFile("TAVLO.INI"), before);
}

TEST_F(ChordDocTest, WrappedParagraphIsStoredAsItsDisplayedLines) {
  NewWindow();
  QString paragraph;
  for (int i = 0; i < 40; ++i)
    paragraph += QStringLiteral("word%1 ").arg(i);
  TypeInNote(paragraph.trimmed());
  const int lines = noteField().GetLineCount();
  ASSERT_GT(lines, 1);
  std::string stored = StoredNote("M");
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '~'), lines - 1);
  std::erase(stored, '~');
  EXPECT_EQ(stored, paragraph.trimmed().toStdString());
}

TEST_F(ChordDocTest, NoteThatWouldNotReadBackIsRefusedVisibly) {
  NewWindow();
  // 51 short lines of 9 bytes and 50 separators: exactly what a reader gets back whole.
  QStringList lines;
  for (int i = 0; i < 51; ++i)
    lines << QStringLiteral("aaaaaaaaa");
  TypeInNote(lines.join(u'\n'));
  ASSERT_EQ(StoredNote("M").size(), kNoteReadableBytes);
  TypeInNote(QStringLiteral("b"));
  EXPECT_EQ(StoredNote("M").size(), kNoteReadableBytes);
  EXPECT_EQ(NoteText(), lines.join(u'\n'));
  EXPECT_FALSE(main().statusBar.messageText().isEmpty());
  EXPECT_NE(main().statusBar.messageText(), QStringLiteral("ﾚﾃﾞｨ"));
}

// The reason for a refusal stays in the status bar until the next edit that is taken, the next
// prompt, or the end of the window whose note it was; then the idle text comes back.
TEST_F(ChordDocTest, RefusalLastsUntilAnAcceptedEditAPromptOrTheWindowsEnd) {
  NewWindow();
  const QString ready = QStringLiteral("ﾚﾃﾞｨ");
  const QString tooLong = LoadResourceString(ids::kNoteTooLong).value();
  const auto pane = [this] {
    Idle();
    return main().statusBar.messageText();
  };
  // 51 short lines of 9 bytes and 50 separators: as long as a note can be.
  TypeInNote(QStringList(51, QStringLiteral("aaaaaaaaa")).join(u'\n'));
  ASSERT_EQ(StoredNote("M").size(), kNoteReadableBytes);
  pointer::MoveTo(*main().mdiArea()->viewport());
  TypeInNote(QStringLiteral("b"));
  EXPECT_EQ(pane(), tooLong);
  EXPECT_EQ(pane(), tooLong);                                    // idle time alone does not end it
  noteField().plainWidget()->textCursor().deletePreviousChar();  // taken
  EXPECT_EQ(pane(), ready);
  TypeInNote(QStringLiteral("a"));  // as long as it can be again
  ASSERT_EQ(StoredNote("M").size(), kNoteReadableBytes);

  TypeInNote(QStringLiteral("b"));
  EXPECT_EQ(pane(), tooLong);
  QWidget* rootD = bars().Bar(ids::kChordBar)->GetDlgItem(ids::kFirstRoot + 2)->GetSafeWidget();
  pointer::MoveTo(*rootD);
  EXPECT_EQ(pane(), QStringLiteral("ﾙｰﾄDにﾁｪﾝｼﾞ"));
  pointer::MoveTo(*main().mdiArea()->viewport());
  EXPECT_EQ(pane(), ready);

  // A prompt that was already showing when the refusal came does not end it.
  pointer::MoveTo(*rootD);
  EXPECT_EQ(pane(), QStringLiteral("ﾙｰﾄDにﾁｪﾝｼﾞ"));
  TypeInNote(QStringLiteral("b"));
  EXPECT_EQ(pane(), tooLong);

  pointer::MoveTo(*main().mdiArea()->viewport());
  EXPECT_EQ(pane(), tooLong);
  main().MDIGetActive()->DestroyWindow();
  EXPECT_EQ(pane(), ready);
}

TEST_F(ChordDocTest, CharacterWithoutCodePageFormIsRefused) {
  NewWindow();
  TypeInNote(QStringLiteral("ok"));
  TypeInNote(QString::fromUtf8("\xF0\x9F\x8E\xB8"));  // a guitar emoji
  EXPECT_EQ(NoteText(), QStringLiteral("ok"));
  EXPECT_EQ(StoredNote("M"), "ok");
}

// The limit counts stored bytes: a full-width character takes two, a half-width katakana one.
TEST_F(ChordDocTest, NoteOfJapaneseTextIsMeasuredInStoredBytes) {
  NewWindow();
  // 56 lines of four "ミ" and one of five "ﾐ": 56 * 9 + 5 bytes, exactly what reads back whole.
  QStringList lines(56, QString(4, QChar(0x30DF)));
  lines << QString(5, QChar(0xFF90));
  const QString text = lines.join(u'\n');
  TypeInNote(text);
  ASSERT_EQ(noteField().GetLineCount(), 57);
  ASSERT_EQ(StoredNote("M").size(), kNoteReadableBytes);
  TypeInNote(QStringLiteral("b"));
  EXPECT_EQ(NoteText(), text);
  EXPECT_EQ(StoredNote("M").size(), kNoteReadableBytes);
}

TEST_F(ChordDocTest, LongStoredNoteIsShownWholeAndOnlyShrinks) {
  const std::string longNote(600, 'n');
  WriteFile("TAVLO.INI", kLibrary + "[NOTE]\r\nM=" + longNote + "\r\n");
  NewWindow();
  ASSERT_EQ(NoteText().size(), 600);
  TypeInNote(QStringLiteral("x"));  // growing it is refused: nothing changes
  EXPECT_EQ(StoredNote("M"), longNote);
  noteField().plainWidget()->moveCursor(QTextCursor::End);
  noteField().plainWidget()->textCursor().deletePreviousChar();
  std::string stored = StoredNote("M");  // stored as displayed: wrapped lines joined by "~"
  std::erase(stored, '~');
  EXPECT_EQ(stored, std::string(599, 'n'));
}

// A refused key leaves the cursor and the selection where the user left them, however they got
// there after the note was loaded, so that the next key acts there.
TEST_F(ChordDocTest, RefusedKeyLeavesCursorAndSelectionWhereTheUserPutThem) {
  QStringList lines;
  for (int i = 0; i < 60; ++i)  // 599 bytes: longer than can be read back
    lines << QStringLiteral("l%1 abcde").arg(i, 2, 10, QChar(u'0'));
  const QString note = lines.join(u'\n');
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  };
  struct Case {
    const char* name;
    std::vector<Key> moves;
    int click;  // a place clicked after the moves, or -1
    int anchor, cursor;
    char16_t typed;  // refused: it grows the note, or code page 932 has no form of it
  };
  const Case cases[] = {
      {"end of the first line", {{Qt::Key_End}}, -1, 9, 9, u'x'},
      {"arrows",
       {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Right}, {Qt::Key_Right}},
       -1,
       22,
       22,
       u'x'},
      {"end of the note", {{Qt::Key_End, Qt::ControlModifier}}, -1, 599, 599, u'x'},
      {"click", {}, 15, 15, 15, u'x'},
      {"shift-selection",
       {{Qt::Key_Down},
        {Qt::Key_Down},
        {Qt::Key_Down},
        {Qt::Key_End},
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ShiftModifier}},
       -1,
       39,
       37,
       u'\u00E9'},  // e with an acute accent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ini = kLibrary + "[NOTE]\r\nM=";
    ini += QString(note).replace(u'\n', u'~').toStdString();
    ini += "\r\n";
    WriteFile("TAVLO.INI", ini);
    NewWindow();
    QPlainTextEdit* field = noteField().plainWidget();
    ASSERT_EQ(NoteText(), note);
    main().mainWindow()->activateWindow();
    field->setFocus();
    QWindow* window = main().mainWindow()->windowHandle();
    for (const Key& move : c.moves)
      QTest::keyClick(window, move.key, move.modifiers);
    if (c.click >= 0) {
      QTextCursor at(field->document());
      at.setPosition(c.click);
      pointer::ClickAt(*field->viewport(), field->cursorRect(at).center());
    }
    ASSERT_EQ(field->textCursor().anchor(), c.anchor);
    ASSERT_EQ(field->textCursor().position(), c.cursor);

    // Latin-1 letters have the code of their capital as their key.
    const QChar typed(c.typed);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                        static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed),
                        Qt::NoModifier);
    EXPECT_EQ(NoteText(), note);
    EXPECT_EQ(field->textCursor().anchor(), c.anchor);
    EXPECT_EQ(field->textCursor().position(), c.cursor);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QString after = note;
    const int from = std::min(c.anchor, c.cursor);
    const int to = std::max(c.anchor, c.cursor);
    after.remove(from == to ? from - 1 : from, from == to ? 1 : to - from);
    EXPECT_EQ(NoteText(), after);
    EXPECT_EQ(QString::fromStdString(StoredNote("M")), after.replace(u'\n', u'~'));
  }
}

TEST_F(ChordDocTest, FailedWriteLeavesFileWholeAndFieldAsTyped) {
  NewWindow();
  TypeInNote(QStringLiteral("first"));
  const std::string before = ReadFile("TAVLO.INI");
  profile::SetWriteFaultHookForTesting([](std::string_view step) { return step != "rename"; });
  TypeInNote(QStringLiteral(" second"));
  profile::SetWriteFaultHookForTesting(nullptr);
  EXPECT_EQ(ReadFile("TAVLO.INI"), before);
  EXPECT_EQ(NoteText(), QStringLiteral("first second"));
}

// While the note cannot be stored the status bar says why, and the first failure of a run of
// edits beeps; the field keeps the text, and the next store that succeeds ends the message.
TEST_F(ChordDocTest, FailedStoreIsToldWithItsReasonUntilAStoreSucceeds) {
  const auto pane = [this] {
    Idle();
    return main().statusBar.messageText();
  };
  const struct {
    const char* name;
    const char* step;  // the step of the write that fails, with errno
    int error;
    unsigned reason;
  } cases[] = {
      {"disk full", "write", ENOSPC, ids::kNoteNotSavedDiskFull},
      {"quota", "sync", EDQUOT, ids::kNoteNotSavedDiskFull},
      {"read-only folder", "open", EACCES, ids::kNoteNotSavedReadOnly},
      {"read-only file system", "open", EROFS, ids::kNoteNotSavedReadOnly},
      {"other failure", "rename", EIO, ids::kNoteNotSaved},
  };
  NewWindow();
  pointer::MoveTo(*main().mdiArea()->viewport());
  QString typed;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypeInNote(QStringLiteral("a"));
    typed += u'a';
    EXPECT_EQ(pane(), QStringLiteral("ﾚﾃﾞｨ"));
    const int beeps = bars().beeps();
    profile::SetWriteFaultHookForTesting([&c](std::string_view step) {
      if (step != c.step)
        return true;
      errno = c.error;
      return false;
    });
    TypeInNote(QStringLiteral("b"));
    TypeInNote(QStringLiteral("c"));
    typed += QStringLiteral("bc");
    EXPECT_EQ(pane(), LoadResourceString(c.reason).value());
    EXPECT_EQ(bars().beeps(), beeps + 1);  // once for the run of failing edits
    EXPECT_EQ(NoteText(), typed);
    profile::SetWriteFaultHookForTesting(nullptr);
    EXPECT_EQ(pane(), LoadResourceString(c.reason).value());
    TypeInNote(QStringLiteral("d"));
    typed += u'd';
    EXPECT_EQ(pane(), QStringLiteral("ﾚﾃﾞｨ"));
    EXPECT_EQ(StoredNote("M"), typed.toStdString());
  }
}

TEST_F(ChordDocTest, StoreIntoAFileThatCannotBeReadIsTold) {
  NewWindow();
  TypeInNote(QStringLiteral("a"));
  ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("TAVLO.INI"))));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("TAVLO.INI")));
  TypeInNote(QStringLiteral("b"));
  Idle();
  EXPECT_EQ(main().statusBar.messageText(),
            LoadResourceString(ids::kNoteNotSavedUnreadable).value());
  EXPECT_EQ(NoteText(), QStringLiteral("ab"));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("TAVLO.INI"))).isDir());
}

// A stored note that is no valid code page 932 text shows a stand-in for each broken byte and
// stays editable: the first edit stores the valid part with the edit, and nothing else of the
// file changes.
TEST_F(ChordDocTest, NoteWithBrokenBytesStaysEditable) {
  const struct {
    const char* name;
    std::string stored;
    QString shown;
    std::string afterTypingX;
  } cases[] = {
      {"lone lead byte at the end", "text\x83", QStringLiteral("text\uFFFD"), "textx"},
      {"lead byte before a blank", "a\x81 b", QStringLiteral("a\uFFFD b"), "a bx"},
      {"invalid byte inside", "\x83\x41\xFF\x83\x41", QStringLiteral("ア\uFFFDア"),
       "\x83\x41\x83\x41x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = kLibrary + "[NOTE]\r\nM=" + c.stored + "\r\nm=other\r\n";
    WriteFile("TAVLO.INI", before);
    NewWindow();
    Idle();
    EXPECT_EQ(NoteText(), c.shown);
    EXPECT_EQ(main().statusBar.messageText(), LoadResourceString(ids::kNoteBrokenBytes).value());
    const int beeps = bars().beeps();
    TypeInNote(QStringLiteral("x"));
    EXPECT_EQ(bars().beeps(), beeps);  // taken
    EXPECT_EQ(StoredNote("M"), c.afterTypingX);
    EXPECT_EQ(ReadFile("TAVLO.INI"),
              kLibrary + "[NOTE]\r\nM=" + c.afterTypingX + "\r\nm=other\r\n");
    // A stand-in the user adds is a character like any other that code page 932 cannot hold.
    TypeInNote(QStringLiteral("\uFFFD"));
    EXPECT_EQ(StoredNote("M"), c.afterTypingX);
    main().MDIGetActive()->DestroyWindow();
  }
}

// Notes of many lines: shown whole, stored whole as their displayed lines, and read through one
// pass over the text (the benchmarks time it).
TEST_F(ChordDocTest, NoteOfThousandsOfLinesIsShownAndStoredWhole) {
  QStringList lines;
  std::string stored;
  for (int i = 0; i < 4000; ++i) {
    lines << QStringLiteral("l%1").arg(i);
    stored += (i > 0 ? "~l" : "l") + std::to_string(i);
  }
  for (int i = 4000; i < 8000; ++i)  // longer than the part shown at once
    stored += "~line" + std::to_string(i);
  for (int i = 4000; i < 8000; ++i)
    lines << QStringLiteral("line%1").arg(i);
  WriteFile("TAVLO.INI", kLibrary + "[NOTE]\r\nM=" + stored + "\r\n");
  NewWindow();
  // The rest of the note follows over the next turns of the event loop; edits wait for it.
  ASSERT_TRUE(noteField().IsFilling());
  TypeInNote(QStringLiteral("x"));
  Idle();
  EXPECT_EQ(main().statusBar.messageText(), LoadResourceString(ids::kNoteLoading).value());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !noteField().IsFilling(); }));
  EXPECT_EQ(NoteText(), lines.join(u'\n'));
  EXPECT_EQ(noteField().GetLineCount(), 8000);
  EXPECT_EQ(noteField().GetUnicodeLine(3999), QStringLiteral("l3999"));
  EXPECT_EQ(noteField().GetUnicodeLine(7999), QStringLiteral("line7999"));
  EXPECT_EQ(noteField().GetDisplayedText(u'~', 1024).toStdString(), stored);
  TypeInNote(QStringLiteral("x"));  // longer than can be read back: growing is refused
  EXPECT_EQ(StoredNote("M"), stored);
  noteField().plainWidget()->moveCursor(QTextCursor::End);
  noteField().plainWidget()->textCursor().deletePreviousChar();
  stored.pop_back();
  EXPECT_EQ(StoredNote("M"), stored);
  EXPECT_EQ(NoteText(), lines.join(u'\n').chopped(1));
}

// A stored note of one long line without a word boundary: shown whole, wrapped at the field's
// width exactly as one paragraph of it would be, stored as those displayed lines, and it may
// still shrink. The field cuts it into paragraphs at its wrap points while it fills.
TEST_F(ChordDocTest, UnbrokenLongNoteIsShownAsItWrapsAndOnlyShrinks) {
  std::string stored;
  for (int i = 0; i < 2500; ++i)
    stored.append("n").append(std::to_string(1000000 + i));
  WriteFile("TAVLO.INI", kLibrary + "[NOTE]\r\nM=" + stored + "\r\n");
  NewWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !noteField().IsFilling(); }));
  QString shown = NoteText();
  EXPECT_GT(noteField().InsertedLineBreaks(), 0);
  EXPECT_EQ(shown.count(u'\n'), noteField().InsertedLineBreaks());
  EXPECT_EQ(shown.remove(u'\n').toStdString(), stored);

  // The same paragraph whole, in a field of the same width and font, wraps at the same places.
  QPlainTextEdit* field = noteField().plainWidget();
  CEdit whole(true, nullptr);
  whole.plainWidget()->setFont(field->font());
  whole.plainWidget()->setFixedSize(field->size());
  whole.plainWidget()->show();
  whole.SetText(stored);
  const QString displayed = noteField().GetDisplayedText(u'~', kNoteLineCapacity);
  EXPECT_EQ(displayed, whole.GetDisplayedText(u'~', kNoteLineCapacity));

  TypeInNote(QStringLiteral("x"));  // longer than can be read back: growing is refused
  EXPECT_EQ(StoredNote("M"), stored);
  field->moveCursor(QTextCursor::End);
  field->textCursor().deletePreviousChar();
  const std::string after = StoredNote("M");
  EXPECT_EQ(after, noteField().GetDisplayedText(u'~', kNoteLineCapacity).toStdString());
  EXPECT_EQ(after, displayed.chopped(1).toStdString());
}

}  // namespace
}  // namespace testing_shell
