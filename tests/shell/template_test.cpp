// Every control of every dialog template and dialog bar as a user meets it on the screen, with the
// chord library and presets that ship: the mouse reaches each control that takes input (static
// controls let it through to what lies under them).
#include <QApplication>
#include <QFile>
#include <QTest>

#include <string>
#include <vector>

#include "pointer.h"
#include "shell/about_dlg.h"
#include "shell/material_dlg.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

std::string Shipped(const char* name) {
  QFile file(QStringLiteral(TAVLO_SOURCE_DIR "/data/") + QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// One template as it stands on the screen: its controls in template order, and the dialog that
// shows them (none for the main window's bars).
struct Shown {
  std::string name;
  const DialogTemplate* layout;
  std::vector<CWnd*> controls;
  CDialog* dialog = nullptr;
};

class TemplateTest : public ShellFixture {
 protected:
  void SetUp() override {
    StartProgram(Shipped("TAVLO.INI"), Shipped("MATERIAL.INI"), "[DEFAULT]\r\nMATERIAL=GUITER\r\n");
    NewWindow();
    Idle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().mainWindow()));
    ASSERT_TRUE(material_.CreateForTesting());
    ASSERT_TRUE(about_.CreateForTesting());
  }
  void TearDown() override {
    material_.DestroyWindow();
    about_.DestroyWindow();
    ShellFixture::TearDown();
  }

  // Every dialog bar and dialog template of the program.
  std::vector<Shown> Everything() {
    std::vector<Shown> shown;
    const auto add = [&shown](const char* name, unsigned id, const ControlSet& controls,
                              CDialog* dialog) {
      shown.push_back({name, FindDialogTemplate(id), controls.All(), dialog});
    };
    add("chord bar", ids::kChordBarTemplate, main().chordBar.controls(), nullptr);
    add("keyboard bar", ids::kKeyboardBarTemplate, main().keyboardBar.controls(), nullptr);
    add("note bar", ids::kNoteBarTemplate, main().noteBar.controls(), nullptr);
    add("instrument dialog", ids::kMaterialDialog, material_.controls(), &material_);
    add("About box", ids::kAboutDialog, about_.controls(), &about_);
    return shown;
  }
  // Shows the dialog of `shown` alone over the main window, or no dialog for a bar.
  void BringUp(const Shown& shown) {
    for (CDialog* dialog : {static_cast<CDialog*>(&material_), static_cast<CDialog*>(&about_)})
      dialog->dialog()->setVisible(dialog == shown.dialog);
    if (shown.dialog != nullptr) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.dialog->dialog()));
    }
  }

  CMaterialDlg material_;
  CAboutDlg about_;
};

TEST_F(TemplateTest, TheMouseReachesEveryControlThatTakesItAndPassesStaticOnes) {
  for (const Shown& shown : Everything()) {
    BringUp(shown);
    ASSERT_EQ(shown.controls.size(), shown.layout->controls.size()) << shown.name;
    for (std::size_t i = 0; i < shown.controls.size(); ++i) {
      QWidget* widget = shown.controls[i]->GetSafeWidget();
      SCOPED_TRACE(shown.name + ", control " + std::to_string(i) + " (id " +
                   std::to_string(shown.layout->controls[i].id) + ")");
      if (!widget->isVisible())
        shown.controls[i]->ShowWindow(SW_SHOW);  // a keyboard dot of a key not in the chord
      ASSERT_TRUE(widget->isVisible());
      const QWidget* hit = QApplication::widgetAt(widget->mapToGlobal(widget->rect().center()));
      const bool reached = hit == widget || (hit != nullptr && widget->isAncestorOf(hit));
      EXPECT_EQ(reached, dynamic_cast<CStatic*>(shown.controls[i]) == nullptr);
    }
  }
}

}  // namespace
}  // namespace testing_shell
