// The instrument dialog's presets, OK and Cancel, and preset names as the file spells them.
#include "material_dlg_fixture.h"

namespace testing_shell {
namespace {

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
      [this] { pointer::ClickAt(*dialog_->GetDlgItem(IDCANCEL)->GetSafeWidget()); },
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

}  // namespace
}  // namespace testing_shell
