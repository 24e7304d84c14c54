// Consistency of the program's resource tables: what one table refers to, another must hold.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/tavlo_resources.h"

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class ResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstallTavloResources(); }
};

void CollectCommands(std::span<const MenuItem> items, std::vector<const MenuItem*>& commands) {
  for (const MenuItem& item : items) {
    if (!item.popup.empty())
      CollectCommands(item.popup, commands);
    else if (!item.IsSeparator())
      commands.push_back(&item);
  }
}

std::vector<const MenuItem*> MenuCommands(unsigned menuId) {
  std::vector<const MenuItem*> commands;
  if (const MenuTemplate* menu = FindMenu(menuId))
    CollectCommands(menu->bar, commands);
  return commands;
}

TEST_F(ResourcesTest, EveryCommandAndChordBarControlHasPromptAndTooltip) {
  std::set<unsigned> ids;
  for (unsigned menu : {ids::kMainFrame, ids::kChordWindow}) {
    ASSERT_NE(FindMenu(menu), nullptr) << menu;
    for (const MenuItem* item : MenuCommands(menu))
      ids.insert(item->id);
  }
  const AcceleratorTable* table = FindAccelerators(ids::kMainFrame);
  ASSERT_NE(table, nullptr);
  for (const Accelerator& entry : table->entries)
    ids.insert(entry.command);
  const DialogTemplate* chordBar = FindDialogTemplate(ids::kChordBarTemplate);
  ASSERT_NE(chordBar, nullptr);
  for (const ControlTemplate& control : chordBar->controls)
    ids.insert(static_cast<unsigned>(control.id));
  for (unsigned id : ids) {
    EXPECT_FALSE(PromptOf(id).isEmpty()) << id;
    EXPECT_FALSE(TooltipOf(id).isEmpty()) << id;
  }
}

// The shortcut column of a menu item names the accelerator that sends the same command:
// "\tCtrl+N" a Ctrl key, "\t&K" or "\tAlt+K" an Alt key, "\t&-" a character typed with Alt; in
// either language.
TEST_F(ResourcesTest, ShortcutColumnMatchesAnAccelerator) {
  const AcceleratorTable* table = FindAccelerators(ids::kMainFrame);
  ASSERT_NE(table, nullptr);
  for (unsigned menu : {ids::kMainFrame, ids::kChordWindow}) {
    for (const MenuItem* item : MenuCommands(menu)) {
      for (const std::string_view form : {item->text, item->english}) {
        const QString text = Utf8(form);
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0)
          continue;
        const QString shortcut = text.mid(tab + 1);
        const bool ctrl = shortcut.startsWith(QStringLiteral("Ctrl+"));
        ASSERT_TRUE(ctrl || shortcut.startsWith(u'&') ||
                    shortcut.startsWith(QStringLiteral("Alt+")))
            << text.toStdString();
        const char16_t last = shortcut.back().unicode();
        const bool letterOrDigit = (last >= u'A' && last <= u'Z') || (last >= u'0' && last <= u'9');
        const auto matches = [&](const Accelerator& entry) {
          if (entry.command != item->id)
            return false;
          if (ctrl)
            return entry.modifiers == Accelerator::kCtrl && entry.key == last;
          if (letterOrDigit)
            return entry.modifiers == Accelerator::kAlt && entry.key == last;
          return entry.modifiers == Accelerator::kAlt && entry.character == last;
        };
        EXPECT_TRUE(std::any_of(table->entries.begin(), table->entries.end(), matches))
            << text.toStdString();
      }
    }
  }
}

TEST_F(ResourcesTest, NoTwoAcceleratorsShareAKey) {
  const AcceleratorTable* table = FindAccelerators(ids::kMainFrame);
  ASSERT_NE(table, nullptr);
  std::set<std::tuple<int, char16_t, unsigned>> keys;
  for (const Accelerator& entry : table->entries) {
    EXPECT_NE(entry.key == 0, entry.character == 0) << entry.command;
    EXPECT_TRUE(keys.emplace(entry.key, entry.character, entry.modifiers).second) << entry.command;
  }
}

TEST_F(ResourcesTest, IdsAreUnique) {
  std::set<unsigned> strings;
  for (const StringEntry& entry : TavloResources().strings) {
    EXPECT_TRUE(strings.insert(entry.id).second) << "string " << entry.id;
  }
  for (const DialogTemplate& dialog : TavloResources().dialogs) {
    std::set<int> controls;
    for (const ControlTemplate& control : dialog.controls) {
      if (control.id >= 0) {
        EXPECT_TRUE(controls.insert(control.id).second) << dialog.id << ": " << control.id;
      }
    }
  }
}

// A drop-down list's template height includes the dropped part; closed, it is one line high.
constexpr int kClosedListHeight = 12;

TEST_F(ResourcesTest, ControlsLieInsideTheirDialog) {
  for (const DialogTemplate& dialog : TavloResources().dialogs) {
    const QRect client(QPoint(0, 0), dialog.size);
    for (const ControlTemplate& control : dialog.controls) {
      QRect rect = control.rect;
      if (control.kind == ControlKind::kComboDropList)
        rect.setHeight(kClosedListHeight);
      EXPECT_TRUE(rect.isValid()) << dialog.id << ": " << Utf8(control.text).toStdString();
      EXPECT_TRUE(client.contains(rect))
          << dialog.id << ": control " << control.id << " " << Utf8(control.text).toStdString();
    }
  }
}

TEST_F(ResourcesTest, KeyboardDotsLieOverTheKeyboardInKeyOrder) {
  const DialogTemplate* bar = FindDialogTemplate(ids::kKeyboardBarTemplate);
  ASSERT_NE(bar, nullptr);
  const auto picture = std::find_if(bar->controls.begin(), bar->controls.end(),
                                    [](const auto& c) { return c.id == ids::kKeyboardPicture; });
  ASSERT_NE(picture, bar->controls.end());
  int previousX = -1;
  for (int k = 0; k < ids::kDotCount; ++k) {
    const auto dot = std::find_if(bar->controls.begin(), bar->controls.end(),
                                  [k](const auto& c) { return c.id == ids::kFirstDot + k; });
    ASSERT_NE(dot, bar->controls.end()) << k;
    // Controls made later are drawn above the earlier ones.
    EXPECT_GT(dot - bar->controls.begin(), picture - bar->controls.begin()) << k;
    EXPECT_TRUE(picture->rect.contains(dot->rect)) << k;
    EXPECT_GT(dot->rect.x(), previousX) << k;
    previousX = dot->rect.x();
  }
}

TEST_F(ResourcesTest, EveryPictureAndIconIsEmbedded) {
  for (const DialogTemplate& dialog : TavloResources().dialogs) {
    for (const ControlTemplate& control : dialog.controls) {
      const QString id = Utf8(control.text);
      if (control.kind == ControlKind::kIcon) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/") + id)) << id.toStdString();
      } else if (control.kind == ControlKind::kPicture) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/bitmaps/") + id)) << id.toStdString();
      }
    }
  }
  for (unsigned window : {ids::kMainFrame, ids::kChordWindow})
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/%1").arg(window))) << window;
  // The image strips, loaded by code rather than by a template.
  for (unsigned strip :
       {ids::kBoardBitmap, ids::kRomanMarkBitmap, ids::kArabicMarkBitmap, ids::kNoteMarkBitmap}) {
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/bitmaps/%1").arg(strip))) << strip;
  }
}

// The program reads its PNG files itself; every one of them must give the pixels Qt's own reader
// gives, in the format Qt gives for an opaque picture or one with an alpha channel.
TEST_F(ResourcesTest, EveryPngReadsAsQtReadsIt) {
  int read = 0;
  for (const QString& folder : {QStringLiteral(":/bitmaps"), QStringLiteral(":/icons")}) {
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      const QImage ours = LoadPngResource(path);
      const QImage qts(path, "png");
      ASSERT_FALSE(qts.isNull()) << path.toStdString();
      EXPECT_EQ(ours.format(), qts.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
          << path.toStdString();
      EXPECT_TRUE(ours == qts.convertToFormat(ours.format())) << path.toStdString();
      ++read;
    }
  }
  EXPECT_GE(read, 18);

  QTemporaryDir temporary;
  QFile notPng(temporary.filePath(QStringLiteral("not.png")));
  ASSERT_TRUE(notPng.open(QIODevice::WriteOnly));
  notPng.write("\x89PNG\r\n\x1a\n but no more");
  notPng.close();
  EXPECT_TRUE(LoadPngResource(notPng.fileName()).isNull());
  EXPECT_TRUE(LoadPngResource(QStringLiteral(":/bitmaps/none")).isNull());
}

}  // namespace
