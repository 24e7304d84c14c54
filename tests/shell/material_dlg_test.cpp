// The instrument dialog, driven through its real controls with the keyboard and focus changes,
// on material files in a temporary folder; and the instrument command of the application.
#include <QAbstractItemView>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "drawing/tvl_view.h"
#include "framework/codepage.h"
#include "framework/event_hook.h"
#include "pointer.h"
#include "shell/material_dlg.h"
#include "shell/startup.h"
#include "shell/tvl_app.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

const std::string kLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n";

// GUITER tunes its strings beyond the sixth too, so that they can be seen to stay.
const std::string kPresets =
    "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\nTUNE07=1\r\nTUNE08=3\r\nTUNE09=5\r\nTUNE10=6\r\nTUNE11=8\r\n"
    "TUNE12=10\r\n"
    "[BASS]\r\nFLET=20\r\nLINE=4\r\nTUNE01=7\r\nTUNE02=2\r\nTUNE03=9\r\nTUNE04=4\r\n"
    "PROGRAM=34\r\n"
    "[#HIDDEN]\r\nLINE=1\r\n"
    "[HIDDEN]\r\nLINE=2\r\n";
const std::string kAppIni = "[DEFAULT]\r\nMATERIAL=GUITER\r\n";

const QString kNotANumber = QStringLiteral("整数を入力してください。");
QString RangeMessage(int high) {
  return QStringLiteral("1 から %1 までの整数を入力してください。").arg(high);
}

struct Shown {
  QString text;
  unsigned style;
};

// What the dialog's controls show, in the terms a user sees them.
class DialogView {
 public:
  explicit DialogView(CDialog& dialog) : dialog_(dialog) {}
  CEdit& Field(int id) const { return *dynamic_cast<CEdit*>(dialog_.GetDlgItem(id)); }
  CComboBox& List(int id) const { return *dynamic_cast<CComboBox*>(dialog_.GetDlgItem(id)); }
  CComboBox& Tuning(int k) const { return List(ids::kFirstTuningList + k); }
  CComboBox& Presets() const { return List(ids::kPresetList); }
  QString Text(int id) const { return Field(id).GetUnicodeText(); }

  // "1" for an enabled tuning list, "0" for a disabled one, strings 1 to 12.
  std::string EnabledLists() const {
    std::string pattern;
    for (int k = 0; k < kMaxStrings; ++k)
      pattern += Tuning(k).IsWindowEnabled() ? '1' : '0';
    return pattern;
  }
  std::vector<int> Tunings() const {
    std::vector<int> selections;
    selections.reserve(kMaxStrings);
    for (int k = 0; k < kMaxStrings; ++k)
      selections.push_back(Tuning(k).GetCurSel());
    return selections;
  }
  std::vector<std::string> PresetNames() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(Presets().GetCount()));
    for (int i = 0; i < Presets().GetCount(); ++i)
      names.push_back(Presets().GetLBText(i));
    return names;
  }
  QString SelectedPreset() const {
    const int selection = Presets().GetCurSel();
    return selection == CB_ERR ? QString() : Presets().widget()->itemText(selection);
  }
  bool HasFocusWithAllSelected(int id) const {
    QLineEdit* line = Field(id).lineWidget();
    return line->hasFocus() && line->selectedText() == line->text();
  }

  // Replaces the field's text as typed, the field having the focus.
  void Type(int id, const char* text) const {
    QLineEdit* line = Field(id).lineWidget();
    line->setFocus(Qt::TabFocusReason);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, QString::fromLatin1(text));
  }
  // A key pressed where the focus is, and the event loop's turn after it.
  void PressOnFocus(Qt::Key key) const {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : dialog_.dialog(), key);
    QCoreApplication::processEvents();
  }
  // The user picks a preset with the arrow keys in the closed list.
  void ChoosePreset(const std::string& name) const {
    QComboBox* combo = Presets().widget();
    combo->setFocus(Qt::TabFocusReason);
    const int target = combo->findText(codepage::FromCp932(name));
    ASSERT_NE(target, -1) << name;
    combo->setCurrentIndex(target == 0 ? 1 : target - 1);
    QTest::keyClick(combo, target == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), target);
  }

 private:
  CDialog& dialog_;
};

// Activates the window as a window manager activates a new dialog, and waits until the
// application has taken note of it.
bool ActivateWindow(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

void ExpectInstrument(const MaterialRecord& actual, const MaterialRecord& expected) {
  EXPECT_EQ(actual.name, expected.name);
  EXPECT_EQ(actual.stringCount, expected.stringCount);
  EXPECT_EQ(actual.fretCount, expected.fretCount);
  EXPECT_EQ(actual.tuning, expected.tuning);
}

class MaterialDlgTest : public ShellFixture {
 protected:
  void SetUp() override {
    StartProgram(kLibrary, kPresets, kAppIni);
    SetMessageBoxHookForTesting([this](const QString& text, unsigned style) {
      shown_.push_back({text, style});
      return IDOK;
    });
  }

  // The dialog built and shown as DoModal shows it, with its window active.
  CMaterialDlg& Open() {
    dialog_ = std::make_unique<CMaterialDlg>(data());
    EXPECT_TRUE(dialog_->CreateForTesting());
    dialog_->dialog()->show();
    EXPECT_TRUE(ActivateWindow(dialog_->dialog()));
    view_ = std::make_unique<DialogView>(*dialog_);
    return *dialog_;
  }
  const DialogView& view() const { return *view_; }
  bool DialogOpen() const { return dialog_->dialog()->isVisible(); }
  int Result() const { return dialog_->dialog()->result(); }

  // Presets and instrument name for one case, in a folder of their own.
  void UseFolder(const QString& name, const std::string& presets, const std::string& instrument) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath(name));
    data().folder = (dir_.path() + u'/' + name).toStdString();
    QFile file(QString::fromStdString(data().MaterialFile()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(presets.data(), static_cast<qint64>(presets.size()));
    data().material.name = instrument;
  }

  void TearDown() override {
    view_.reset();
    dialog_.reset();
    ShellFixture::TearDown();
  }

  std::vector<Shown> shown_;
  std::unique_ptr<CMaterialDlg> dialog_;
  std::unique_ptr<DialogView> view_;
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(MaterialDlgTest, OpensWithTheInstrumentAndThePresets) {
  Open();
  EXPECT_EQ(dialog_->dialog()->windowTitle(), QStringLiteral("機材の設定"));
  EXPECT_EQ(view().Text(ids::kStringsField), QStringLiteral("6"));
  EXPECT_EQ(view().Text(ids::kFretsField), QStringLiteral("15"));
  EXPECT_EQ(view().Tunings(), (std::vector<int>{4, 11, 7, 2, 9, 4, 1, 3, 5, 6, 8, 10}));
  EXPECT_EQ(view().EnabledLists(), "111111000000");
  EXPECT_EQ(view().PresetNames(), (std::vector<std::string>{"GUITER", "BASS", "HIDDEN"}));
  EXPECT_EQ(view().SelectedPreset(), QStringLiteral("GUITER"));
  EXPECT_TRUE(view().HasFocusWithAllSelected(ids::kStringsField));
  EXPECT_TRUE(shown_.empty());
  const std::vector<std::string> pitches = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                            "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
  for (int k = 0; k < kMaxStrings; ++k) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(view().Tuning(k).GetCount()));
    for (int i = 0; i < view().Tuning(k).GetCount(); ++i)
      items.push_back(view().Tuning(k).GetLBText(i));
    EXPECT_EQ(items, pitches) << "list " << k;
  }
}

// The group box "チューニング" lies over the tuning lists; a click or the wheel at a list reaches
// the list all the same, through the dialog's window.
TEST_F(MaterialDlgTest, ClickAndWheelOverATuningListReachTheList) {
  Open();
  QWindow* window = dialog_->dialog()->windowHandle();
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    QComboBox* list = view().Tuning(k).widget();
    pointer::ClickAt(*list);
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
    list->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->view()->isVisible(); }));

    const int before = list->currentIndex();
    const QPointF at = pointer::InWindow(*list);
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    EXPECT_EQ(list->currentIndex(), (before + 1) % 12 == 0 ? before : before + 1);
  }
}

TEST_F(MaterialDlgTest, TabVisitsTheControlsInTemplateOrder) {
  Open();
  std::vector<int> visited;
  for (int i = 0; i < 17; ++i) {
    QWidget* focus = QApplication::focusWidget();
    for (int id : {ids::kStringsField, ids::kFretsField, IDOK, IDCANCEL, ids::kPresetList}) {
      if (dialog_->GetDlgItem(id)->GetSafeWidget() == focus)
        visited.push_back(id);
    }
    for (int k = 0; k < kMaxStrings; ++k) {
      if (view().Tuning(k).GetSafeWidget() == focus)
        visited.push_back(ids::kFirstTuningList + k);
    }
    view().PressOnFocus(Qt::Key_Tab);
  }
  // Lists of strings 7 to 12 are disabled and skipped.
  EXPECT_EQ(visited,
            (std::vector<int>{ids::kStringsField, ids::kFretsField, 1000, 1001, 1002, 1003, 1004,
                              1005, IDOK, IDCANCEL, ids::kPresetList, ids::kStringsField,
                              ids::kFretsField, 1000, 1001, 1002, 1003}));
}

struct SelectionCase {
  const char* name;
  std::vector<const char*> presets;  // in file order
  const char* instrument;
  QString selected;  // empty: nothing selected
};

TEST_F(MaterialDlgTest, InstrumentNameSelectsTheFirstPresetItBeginsAfterTheFirstItem) {
  const SelectionCase cases[] = {
      {"longer name first", {"GUITER 12", "GUITER"}, "GUITER", QStringLiteral("GUITER")},
      {"exact name first", {"GUITER", "GUITER 12"}, "GUITER", QStringLiteral("GUITER 12")},
      {"other letter case", {"BASS", "guiter"}, "GUITER", QStringLiteral("guiter")},
      {"only the first matches", {"GUITER", "BASS"}, "GUITER", QStringLiteral("GUITER")},
      {"no preset matches", {"GUITER", "BASS"}, "UKULELE", QString()},
      {"hidden preset", {"#UKULELE", "BASS"}, "#UKULELE", QString()},
  };
  int folder = 0;
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string presets;
    for (const char* name : c.presets)
      presets += std::string("[") + name + "]\r\nLINE=4\r\n";
    UseFolder(QString::number(folder++), presets, c.instrument);
    Open();
    EXPECT_EQ(view().SelectedPreset(), c.selected);
  }
}

TEST_F(MaterialDlgTest, MissingPresetFileLeavesTheListEmptyAndEditingWorks) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("empty")));
  data().folder = dir_.path().toStdString() + "/empty";
  Open();
  EXPECT_EQ(view().Presets().GetCount(), 0);
  EXPECT_EQ(view().Presets().GetCurSel(), CB_ERR);
  view().Type(ids::kStringsField, "8");
  view().PressOnFocus(Qt::Key_Tab);
  EXPECT_EQ(view().EnabledLists(), "111111110000");
  view().PressOnFocus(Qt::Key_Return);
  EXPECT_EQ(Result(), IDOK);
  EXPECT_EQ(dialog_->material.stringCount, 8);
  EXPECT_EQ(dialog_->material.name, "GUITER");
}

// ---------------------------------------------------------------------------------------------
// Counts and their validation

struct StringCountCase {
  const char* typed;
  std::string enabled;
  std::vector<QString> messages;
  bool focusBack;
};

TEST_F(MaterialDlgTest, LeavingTheStringCountEnablesTheListsOrRejectsTheCount) {
  const StringCountCase cases[] = {
      {"8", "111111110000", {}, false},
      {"1", "100000000000", {}, false},
      {"12", "111111111111", {}, false},
      // The number out of range is stored before it is rejected.
      {"13", "111111111111", {RangeMessage(12)}, true},
      {"0", "000000000000", {RangeMessage(12)}, true},
      {"", "111111000000", {kNotANumber}, true},
  };
  for (const StringCountCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    shown_.clear();
    view().Type(ids::kStringsField, c.typed);
    view().PressOnFocus(Qt::Key_Tab);
    EXPECT_EQ(view().EnabledLists(), c.enabled);
    std::vector<QString> texts;
    for (const Shown& shown : shown_)
      texts.push_back(shown.text);
    EXPECT_EQ(texts, c.messages);
    for (const Shown& shown : shown_)
      EXPECT_EQ(shown.style, shown.text == kNotANumber ? MB_OK : MB_ICONEXCLAMATION);
    EXPECT_EQ(view().HasFocusWithAllSelected(ids::kStringsField), c.focusBack);
    EXPECT_EQ(view().Field(ids::kFretsField).lineWidget()->hasFocus(), !c.focusBack);
  }
}

TEST_F(MaterialDlgTest, FretCountOutOfRangeIsRejectedOnOkAndWhenLeavingTheStringCount) {
  for (const char* frets : {"0", "25"}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
      SCOPED_TRACE(std::string(frets) + (key == Qt::Key_Tab ? " leaving" : " on OK"));
      Open();
      view().Type(ids::kFretsField, frets);
      view().Type(ids::kStringsField, "5");
      shown_.clear();
      view().PressOnFocus(key);
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].text, RangeMessage(24));
      EXPECT_EQ(shown_[0].style, MB_ICONEXCLAMATION);
      EXPECT_TRUE(view().HasFocusWithAllSelected(ids::kFretsField));
      EXPECT_TRUE(DialogOpen());
      EXPECT_EQ(dialog_->fretsValue, std::atoi(frets));
    }
  }
}

// A real message box takes the activation, and with it the focus, from the dialog.
TEST_F(MaterialDlgTest, RealMessageBoxIsCaptionedWithTheTitleShownOnceAndFocusComesBack) {
  SetMessageBoxHookForTesting(nullptr);
  std::vector<QString> captions;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      captions.push_back(box->windowTitle() + u'|' + box->text());
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      box->accept();
    }
  });
  answer.start(20);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "leaving" : "on OK");
    Open();
    captions.clear();
    view().Type(ids::kStringsField, "13");
    view().PressOnFocus(key);
    // The message has been shown and answered, and no second one follows it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return !captions.empty() &&
             qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr;
    }));
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Tavlo|") + RangeMessage(12)}));
    EXPECT_TRUE(DialogOpen());
    ASSERT_TRUE(ActivateWindow(dialog_->dialog()));
    EXPECT_TRUE(view().HasFocusWithAllSelected(ids::kStringsField));
  }
}

TEST_F(MaterialDlgTest, SpinArrowsStepTheCountWithoutARange) {
  Open();
  auto* spinArrows = dialog_->GetDlgItem(ids::kStringsSpin)->GetSafeWidget();
  auto arrows = spinArrows->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  QTest::mouseClick(arrows[0], Qt::LeftButton);  // the upper arrow
  EXPECT_EQ(view().Text(ids::kStringsField), QStringLiteral("7"));
  QTest::mouseClick(arrows[1], Qt::LeftButton);
  EXPECT_EQ(view().Text(ids::kStringsField), QStringLiteral("6"));
  view().Type(ids::kFretsField, "24");
  QTest::keyClick(view().Field(ids::kFretsField).lineWidget(), Qt::Key_Up);
  EXPECT_EQ(view().Text(ids::kFretsField), QStringLiteral("25"));  // validation limits it
}

// ---------------------------------------------------------------------------------------------
// Presets, OK and Cancel

TEST_F(MaterialDlgTest, ChoosingAPresetLoadsItIntoTheControlsOnly) {
  Open();
  view().ChoosePreset("BASS");
  EXPECT_EQ(view().Text(ids::kStringsField), QStringLiteral("4"));
  EXPECT_EQ(view().Text(ids::kFretsField), QStringLiteral("20"));
  EXPECT_EQ(view().EnabledLists(), "111100000000");
  EXPECT_EQ(view().Tunings(), (std::vector<int>{7, 2, 9, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dialog_->material.name, "GUITER");  // the working copy waits for OK
  EXPECT_TRUE(shown_.empty());
}

TEST_F(MaterialDlgTest, CancelEscAndCloseBoxChangeNothing) {
  const MaterialRecord before = data().material;
  const std::vector<std::function<void()>> closers = {
      [this] { QTest::mouseClick(dialog_->GetDlgItem(IDCANCEL)->GetSafeWidget(), Qt::LeftButton); },
      [this] { view().PressOnFocus(Qt::Key_Escape); },
      [this] { dialog_->dialog()->close(); },
  };
  for (std::size_t i = 0; i < closers.size(); ++i) {
    SCOPED_TRACE(i);
    Open();
    view().ChoosePreset("BASS");
    closers[i]();
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Result(), IDCANCEL);
    ExpectInstrument(data().material, before);
  }
}

TEST_F(MaterialDlgTest, EnterOnTheFocusedCancelButtonCancels) {
  Open();
  dialog_->GetDlgItem(IDCANCEL)->SetFocus();
  view().PressOnFocus(Qt::Key_Return);
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(Result(), IDCANCEL);
}

TEST_F(MaterialDlgTest, OkTakesCountsTuningsAndThePresetName) {
  Open();
  view().ChoosePreset("BASS");
  QTest::keyClick(view().Tuning(0).widget(), Qt::Key_Down);  // G to G#/Ab
  view().PressOnFocus(Qt::Key_Return);
  EXPECT_EQ(Result(), IDOK);
  MaterialRecord expected{4, 20, {8, 2, 9, 4, 0, 0, 0, 0, 0, 0, 0, 0}, "BASS"};
  ExpectInstrument(dialog_->material, expected);
  EXPECT_EQ(dialog_->material.program, 34);  // the preset's sound comes with it
}

// A hand-set instrument keeps the sound it had; a preset brings its own, named or from its string
// count.
TEST_F(MaterialDlgTest, OkTakesThePresetsProgram) {
  struct Case {
    const char* preset;  // none: set by hand
    int program;
  };
  const Case cases[] = {{"BASS", 34}, {"HIDDEN", sound::ProgramForStrings(2)}, {nullptr, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset != nullptr ? c.preset : "by hand");
    data().material.program = 26;
    Open();
    if (c.preset != nullptr)
      view().ChoosePreset(c.preset);
    else
      view().Type(ids::kStringsField, "5");
    view().PressOnFocus(Qt::Key_Return);
    ASSERT_EQ(Result(), IDOK);
    EXPECT_EQ(dialog_->material.program, c.program);
  }
}

TEST_F(MaterialDlgTest, TuningsBeyondTheStringCountStayAsTheyStand) {
  Open();
  view().Type(ids::kStringsField, "4");
  view().PressOnFocus(Qt::Key_Tab);
  EXPECT_EQ(view().EnabledLists(), "111100000000");
  view().Type(ids::kStringsField, "12");
  view().PressOnFocus(Qt::Key_Tab);
  EXPECT_EQ(view().EnabledLists(), "111111111111");
  EXPECT_EQ(view().Tunings(), (std::vector<int>{4, 11, 7, 2, 9, 4, 1, 3, 5, 6, 8, 10}));
  view().Type(ids::kStringsField, "2");
  view().PressOnFocus(Qt::Key_Return);
  ASSERT_EQ(Result(), IDOK);
  EXPECT_EQ(dialog_->material.tuning, (std::array<int, 12>{4, 11, 7, 2, 9, 4, 1, 3, 5, 6, 8, 10}));
}

TEST_F(MaterialDlgTest, OkWithoutASelectedPresetKeepsTheInstrumentsName) {
  data().material.name = "MY LUTE";
  Open();
  ASSERT_EQ(view().Presets().GetCurSel(), CB_ERR);
  view().Type(ids::kStringsField, "5");
  view().PressOnFocus(Qt::Key_Return);
  ASSERT_EQ(Result(), IDOK);
  EXPECT_EQ(dialog_->material.name, "MY LUTE");
  EXPECT_EQ(dialog_->material.stringCount, 5);
}

TEST_F(MaterialDlgTest, EnabledListWithoutATuningKeepsTheDialogOpen) {
  data().material.tuning[2] = -1;  // no item: the list shows no selection
  Open();
  QTest::keyClick(view().Tuning(0).widget(), Qt::Key_Up);  // E to D#/Eb
  view().PressOnFocus(Qt::Key_Return);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, QStringLiteral("コードを入力して下さい"));
  EXPECT_EQ(shown_[0].style, MB_OK);
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(dialog_->material.tuning[0], 3);  // stored before the list without one
  view().Type(ids::kStringsField, "2");       // the list is then out of use
  view().PressOnFocus(Qt::Key_Tab);
  view().PressOnFocus(Qt::Key_Return);
  EXPECT_EQ(Result(), IDOK);
}

// ---------------------------------------------------------------------------------------------
// Preset names as the file spells them

TEST_F(MaterialDlgTest, PresetNamesAreTakenWhole) {
  const std::string longName = std::string(300, 'L');
  // "≒" in its NEC form, which comes back from Unicode as another byte pair.
  const std::string necName =
      "\x87\x90"
      "TUNE";
  UseFolder(QStringLiteral("names"),
            "[" + longName + "]\r\nLINE=3\r\n[" + necName + "]\r\nLINE=5\r\n[GUITER]\r\n",
            "GUITER");
  for (const std::string& name : {longName, necName}) {
    SCOPED_TRACE(name.size());
    Open();
    view().ChoosePreset(name);
    EXPECT_EQ(view().Text(ids::kStringsField), QString::number(name == longName ? 3 : 5));
    view().PressOnFocus(Qt::Key_Return);
    ASSERT_EQ(Result(), IDOK);
    EXPECT_EQ(dialog_->material.name, name);
  }
}

TEST_F(MaterialDlgTest, PresetListingCutByItsBufferOffersOnlyWholeNames) {
  std::string presets;
  std::vector<std::string> sections;
  for (int i = 0; i < 60; ++i) {
    sections.push_back(std::to_string(i) + std::string(70, 'P'));
    presets += "[" + sections.back() + "]\r\nLINE=3\r\n";
  }
  UseFolder(QStringLiteral("many"), presets, "0");
  Open();
  const std::vector<std::string> offered = view().PresetNames();
  ASSERT_GT(offered.size(), 40u);
  ASSERT_LT(offered.size(), sections.size());
  EXPECT_EQ(offered, std::vector<std::string>(
                         sections.begin(), sections.begin() + static_cast<long>(offered.size())));
}

// ---------------------------------------------------------------------------------------------
// The instrument command of the application

// The running program with the real application object, real views and image strips.
class InstrumentCommandTest : public ShellFixture {
 protected:
  void SetUp() override {
    WriteFile("TAVLO.INI", kLibrary);
    WriteFile("MATERIAL.INI", kPresets);
    WriteFile("APP.INI", kAppIni);
    tvlApp_ = std::make_unique<CTvlApp>();
    TvlAppData& data = tvlApp_->data;
    data_ = &data;
    bars_ = &tvlApp_->bars;
    data.folder = dir_.path().toStdString();
    LoadSettings(data);
    AddChordTemplate(*tvlApp_, data, tvlApp_->bars, ChordViews(data, tvlApp_->strips));
    ASSERT_TRUE(tvlApp_->strips.CreateImageStrips());
    main_ = CreateMainFrame(*tvlApp_, tvlApp_->bars);
    ASSERT_NE(main_, nullptr);
    ASSERT_TRUE(FillChordBar(tvlApp_->bars, data.chordLibrary));
    main_->mainWindow()->resize(900, 700);
    main_->mainWindow()->show();
    // Two windows on different chord types, both visible.
    minor_ = NewWindow();
    SelectChord(1);
    major_ = NewWindow();
    SelectChord(0);
    main_->RunUserCommand(ID_WINDOW_TILE_VERT);
    new EventHook(main_->statusBar.GetSafeWidget(), [this](QEvent* event) {
      sentinelPaints_ += event->type() == QEvent::Paint ? 1 : 0;
      return false;
    });
    FlushPaints();
    for (CTvlDoc* doc : {minor_, major_}) {
      CView* view = doc->views().front();
      auto* area = static_cast<QAbstractScrollArea*>(view->GetSafeWidget());
      paints_.push_back(0);
      new EventHook(area->viewport(), [this, n = paints_.size() - 1](QEvent* event) {
        paints_[n] += event->type() == QEvent::Paint ? 1 : 0;
        return false;
      });
    }
  }
  void TearDown() override {
    tvlApp_.reset();
    ShellFixture::TearDown();
  }

  // Runs the command; `drive` acts on the dialog while DoModal runs it.
  void RunInstrumentCommand(const std::function<void(CMaterialDlg&, DialogView&)>& drive) {
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = dynamic_cast<CMaterialDlg*>(CDialog::FromWindow(modal));
      if (dialog == nullptr) {
        ADD_FAILURE() << "no instrument dialog";
        if (modal != nullptr)
          modal->close();
        return;
      }
      // As a window manager activates a new dialog.
      EXPECT_TRUE(ActivateWindow(dialog->dialog()));
      DialogView view(*dialog);
      drive(*dialog, view);
      if (dialog->dialog()->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->dialog()->reject();
      }
    });
    tvlApp_->OnMaterial();
    std::fill(paints_.begin(), paints_.end(), 0);
    FlushPaints();
  }

  // Waits until the main window has painted what is waiting to be painted: a window paints all
  // its waiting parts in one go, so once the status bar, asked last, has painted, so have the
  // chord windows that were to.
  void FlushPaints() {
    const int before = sentinelPaints_;
    main_->statusBar.GetSafeWidget()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentinelPaints_ > before; }));
  }

  // Which windows painted after the command returned.
  std::vector<bool> Painted() const {
    std::vector<bool> painted;
    for (int count : paints_)
      painted.push_back(count > 0);
    return painted;
  }

  std::unique_ptr<CTvlApp> tvlApp_;
  CTvlDoc* minor_ = nullptr;
  CTvlDoc* major_ = nullptr;
  std::vector<int> paints_;
  int sentinelPaints_ = 0;
};

TEST_F(InstrumentCommandTest, PresetConfirmedRedrawsEveryWindowAndIsLoadedAtTheNextStart) {
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) {
    view.ChoosePreset("BASS");
    view.PressOnFocus(Qt::Key_Return);
  });
  EXPECT_EQ(tvlApp_->data.material.name, "BASS");
  EXPECT_EQ(tvlApp_->data.material.stringCount, 4);
  // Each window keeps its chord type: on the fourth string, now E, the major third of C.
  EXPECT_EQ(minor_->chordIndex, 1);
  EXPECT_EQ(major_->chordIndex, 0);
  EXPECT_EQ(major_->fretMarks[0][3], 5);
  EXPECT_EQ(minor_->fretMarks[0][3], 0);
  EXPECT_EQ(minor_->fretMarks[11][3], 4);  // D#, the minor third of C
  EXPECT_EQ(Painted(), (std::vector<bool>{true, true}));
  EXPECT_EQ(chordList().GetCurSel(), 0);  // the bars follow the active window

  tvlApp_->data.ExchangeSettings(false);
  TvlAppData nextStart;
  nextStart.folder = tvlApp_->data.folder;
  nextStart.ExchangeSettings(true);
  ExpectInstrument(nextStart.material, tvlApp_->data.material);
}

// Counts and tunings set by hand and confirmed are the instrument of the next start too.
TEST_F(InstrumentCommandTest, HandSetInstrumentIsTheNextStartsToo) {
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) {
    view.Type(ids::kStringsField, "7");
    view.PressOnFocus(Qt::Key_Tab);
    view.Tuning(6).SetCurSel(2);  // string 7 to D
    view.Type(ids::kFretsField, "21");
    view.PressOnFocus(Qt::Key_Return);
  });
  EXPECT_EQ(tvlApp_->data.material.stringCount, 7);
  tvlApp_->data.ExchangeSettings(false);
  TvlAppData nextStart;
  nextStart.folder = tvlApp_->data.folder;
  nextStart.ExchangeSettings(true);
  ExpectInstrument(nextStart.material, tvlApp_->data.material);
  EXPECT_EQ(nextStart.material.fretCount, 21);
  EXPECT_EQ(nextStart.material.tuning[6], 2);
}

TEST_F(InstrumentCommandTest, UnchangedOkStillRecomputesAndRedraws) {
  for (CTvlDoc* doc : {minor_, major_})
    for (auto& row : doc->fretMarks)
      row.fill(-1);
  const MaterialRecord before = tvlApp_->data.material;
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) { view.PressOnFocus(Qt::Key_Return); });
  ExpectInstrument(tvlApp_->data.material, before);
  EXPECT_EQ(major_->fretMarks[0][0], 5);  // E string, the major third of C
  EXPECT_EQ(minor_->fretMarks[0][0], 0);
  EXPECT_EQ(Painted(), (std::vector<bool>{true, true}));
}

TEST_F(InstrumentCommandTest, CancelChangesAndRedrawsNothing) {
  const MaterialRecord before = tvlApp_->data.material;
  RunInstrumentCommand([](CMaterialDlg&, DialogView& view) {
    view.ChoosePreset("BASS");
    view.PressOnFocus(Qt::Key_Escape);
  });
  ExpectInstrument(tvlApp_->data.material, before);
  // The active window may repaint as it gets the focus back; the other one has no reason to.
  EXPECT_FALSE(Painted()[0]);
}

}  // namespace
}  // namespace testing_shell
