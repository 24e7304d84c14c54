#pragma once
// What the instrument dialog's tests share: material files, a reading of the dialog's controls
// as a user sees them, and a fixture that opens the dialog.
#include <QAbstractItemView>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "base/codepage.h"
#include "drawing/tvl_view.h"
#include "framework/event_hook.h"
#include "pointer.h"
#include "shell/material_dlg.h"
#include "shell/startup.h"
#include "shell/tvl_app.h"
#include "shell_fixture.h"

namespace testing_shell {

inline const std::string kLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n";

// GUITER tunes its strings beyond the sixth too, so that they can be seen to stay.
inline const std::string kPresets =
    "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\nTUNE07=1\r\nTUNE08=3\r\nTUNE09=5\r\nTUNE10=6\r\nTUNE11=8\r\n"
    "TUNE12=10\r\n"
    "[BASS]\r\nFLET=20\r\nLINE=4\r\nTUNE01=7\r\nTUNE02=2\r\nTUNE03=9\r\nTUNE04=4\r\n"
    "PROGRAM=34\r\n"
    "[#HIDDEN]\r\nLINE=1\r\n"
    "[HIDDEN]\r\nLINE=2\r\n";
inline const std::string kAppIni = "[DEFAULT]\r\nMATERIAL=GUITER\r\n";

inline const QString kNotANumber = QStringLiteral("整数を入力してください。");
inline QString RangeMessage(int high) {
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
inline bool ActivateWindow(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

inline void ExpectInstrument(const MaterialRecord& actual, const MaterialRecord& expected) {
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

}  // namespace testing_shell
