// Every control of every dialog template and dialog bar as a user meets it on the screen, with the
// chord library and presets that ship, in either language of the interface: the mouse reaches each
// control that takes input (static controls let it through to what lies under them), and every
// text shows whole in its control.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <string>
#include <vector>

#include "base/language.h"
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

class TemplateTest : public ShellFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    SetInterfaceLanguage(GetParam());
    StartProgram(Shipped("TAVLO.INI"), Shipped("MATERIAL.INI"), "[DEFAULT]\r\nMATERIAL=GUITER\r\n");
    NewWindow();
    Idle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().mainWindow()));
    material_ = std::make_unique<CMaterialDlg>(data());
    ASSERT_TRUE(material_->CreateForTesting());
    ASSERT_TRUE(about_.CreateForTesting());
  }
  void TearDown() override {
    if (material_)
      material_->DestroyWindow();
    about_.DestroyWindow();
    ShellFixture::TearDown();
    SetInterfaceLanguage(Language::kJapanese);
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
    add("instrument dialog", ids::kMaterialDialog, material_->controls(), material_.get());
    add("About box", ids::kAboutDialog, about_.controls(), &about_);
    return shown;
  }
  // Shows the dialog of `shown` alone over the main window, or no dialog for a bar.
  void BringUp(const Shown& shown) {
    for (CDialog* dialog : {static_cast<CDialog*>(material_.get()), static_cast<CDialog*>(&about_)})
      dialog->dialog()->setVisible(dialog == shown.dialog);
    if (shown.dialog != nullptr) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.dialog->dialog()));
    }
  }

  std::unique_ptr<CMaterialDlg> material_;
  CAboutDlg about_;
};

// The width a text needs in a widget's font, the widest of its lines.
int TextWidth(const QWidget& widget, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(u'\n'))
    widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
  return widest;
}

// The height a text needs in a widget's font: a line for each of its lines, a line's spacing
// between them.
int TextHeight(const QWidget& widget, const QString& text) {
  const QFontMetrics& metrics = widget.fontMetrics();
  return static_cast<int>(text.count(u'\n')) * metrics.lineSpacing() + metrics.height();
}

// The room a control gives its text, and the texts it shows there. Only a label may hold more
// than one line; the height of the others' room is not asked.
struct TextRoom {
  int width = 0;
  int height = 0;
  QStringList texts;
};

TextRoom RoomOf(QWidget& widget) {
  TextRoom room;
  if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    room.width =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    room.texts << button->text();
  } else if (auto* list = qobject_cast<QComboBox*>(&widget)) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    // The style draws the current item a pixel in from each side of the edit field.
    room.width =
        list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .width() -
        2;
    for (int i = 0; i < list->count(); ++i)
      room.texts << list->itemText(i);
  } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    room.width = group->rect().intersected(label).width();
    room.texts << group->title();
  } else if (auto* label = qobject_cast<QLabel*>(&widget);
             label != nullptr && !label->text().isEmpty()) {
    room.width = label->contentsRect().width();
    room.height = label->contentsRect().height();
    room.texts << label->text();
  }
  return room;
}

TEST_P(TemplateTest, TheMouseReachesEveryControlThatTakesItAndPassesStaticOnes) {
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

TEST_P(TemplateTest, EveryTextShowsWholeInItsControl) {
  int checked = 0;
  for (const Shown& shown : Everything()) {
    BringUp(shown);
    for (std::size_t i = 0; i < shown.controls.size(); ++i) {
      QWidget& widget = *shown.controls[i]->GetSafeWidget();
      const TextRoom room = RoomOf(widget);
      for (const QString& text : room.texts) {
        SCOPED_TRACE(shown.name + ", control " + std::to_string(i) + ": " + text.toStdString());
        // The template's font, or the installed font standing in for it.
        EXPECT_EQ(widget.font().family(),
                  InstalledFamily(QString::fromUtf8(shown.layout->fontName.data(),
                                                    shown.layout->fontName.size())));
        EXPECT_EQ(widget.font().pointSize(), shown.layout->pointSize);
        EXPECT_LE(TextWidth(widget, text), room.width);
        // A list's items come from the user's files and stay as they are.
        if (GetParam() == Language::kEnglish && qobject_cast<QComboBox*>(&widget) == nullptr) {
          EXPECT_FALSE(text.contains(QRegularExpression(
              QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"))));
        }
        if (room.height > 0) {
          EXPECT_LE(TextHeight(widget, text), room.height);
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 12 + 12 * 12);  // the root buttons and the tuning lists' items at least
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TemplateTest,
                         ::testing::Values(Language::kJapanese, Language::kEnglish),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return info.param == Language::kEnglish ? "English" : "Japanese";
                         });

}  // namespace
}  // namespace testing_shell
