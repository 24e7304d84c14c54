// The instrument dialog, driven through its real controls with the keyboard and focus changes,
// on material files in a temporary folder: opening it, and the counts and their validation.
#include "material_dlg_fixture.h"

namespace testing_shell {
namespace {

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
  pointer::ClickAt(*arrows[0]);  // the upper arrow
  EXPECT_EQ(view().Text(ids::kStringsField), QStringLiteral("7"));
  pointer::ClickAt(*arrows[1]);
  EXPECT_EQ(view().Text(ids::kStringsField), QStringLiteral("6"));
  view().Type(ids::kFretsField, "24");
  QTest::keyClick(view().Field(ids::kFretsField).lineWidget(), Qt::Key_Up);
  EXPECT_EQ(view().Text(ids::kFretsField), QStringLiteral("25"));  // validation limits it
}

}  // namespace
}  // namespace testing_shell
