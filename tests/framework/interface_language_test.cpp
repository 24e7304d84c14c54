// The interface's two languages: which one the locale settings choose, and that every text of the
// resource tables has an English form that fits where the Japanese one stands.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/language.h"
#include "framework/ids.h"
#include "resources/resource_ids.h"
#include "resources/tavlo_resources.h"

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(InterfaceLanguageTest, TheLocaleVariablesChooseInTheirOrder) {
  struct Case {
    const char* what;
    LocaleVariables variables;
    Language expected;
  };
  const Language en = Language::kEnglish;
  const Language ja = Language::kJapanese;
  const Case cases[] = {
      {"nothing set", {}, ja},
      {"LANG", {.lang = "en_US.UTF-8"}, en},
      {"LANG of a language not ours", {.lang = "de_DE.UTF-8"}, ja},
      {"LANG Japanese", {.lang = "ja_JP.UTF-8"}, ja},
      {"bare language", {.lang = "en"}, en},
      {"LC_MESSAGES over LANG", {.lcMessages = "en_GB.UTF-8", .lang = "ja_JP.UTF-8"}, en},
      {"LC_MESSAGES over LANG, Japanese", {.lcMessages = "ja_JP", .lang = "en_US"}, ja},
      {"LC_ALL over LC_MESSAGES",
       {.lcAll = "ja_JP.UTF-8", .lcMessages = "en_US.UTF-8", .lang = "en_US.UTF-8"},
       ja},
      {"LC_ALL English", {.lcAll = "en_US.UTF-8", .lang = "ja_JP.UTF-8"}, en},
      {"LC_ALL C hides LANG", {.lcAll = "C", .lang = "en_US.UTF-8"}, ja},
      {"empty LC_ALL does not count", {.lcAll = "", .lang = "en_US.UTF-8"}, en},
      {"empty LC_MESSAGES does not count", {.lcMessages = "", .lang = "en_US.UTF-8"}, en},
      {"LANGUAGE over the locale", {.language = "en", .lang = "ja_JP.UTF-8"}, en},
      {"LANGUAGE Japanese over an English locale", {.language = "ja", .lang = "en_US.UTF-8"}, ja},
      {"LANGUAGE's first language of ours",
       {.language = "fr:de:en_GB:ja", .lang = "ja_JP.UTF-8"},
       en},
      {"LANGUAGE's first language of ours, Japanese",
       {.language = "fr:ja:en", .lang = "en_US.UTF-8"},
       ja},
      {"LANGUAGE without a language of ours leaves it to the locale",
       {.language = "fr:de", .lang = "en_US.UTF-8"},
       en},
      {"LANGUAGE with empty entries", {.language = "::en:", .lang = "de_DE.UTF-8"}, en},
      {"LANGUAGE is ignored in the C locale", {.language = "en", .lang = "C"}, ja},
      {"LANGUAGE is ignored in C.UTF-8", {.language = "en", .lang = "C.UTF-8"}, ja},
      {"LANGUAGE is ignored in POSIX", {.language = "en", .lcAll = "POSIX"}, ja},
      {"LANGUAGE is ignored with no locale set", {.language = "en_US"}, ja},
      {"LANGUAGE counts beside LC_MESSAGES",
       {.language = "en", .lcMessages = "de_DE.UTF-8", .lang = "C"},
       en},
      {"empty LANGUAGE does not count", {.language = "", .lang = "en_US.UTF-8"}, en},
      {"a name beginning with en only", {.lang = "es_ES.UTF-8"}, ja},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageOf(c.variables), c.expected) << c.what;
}

// Kana, kanji and full-width forms: a sign of Japanese left in an English text.
bool HasJapanese(const QString& text) {
  static const QRegularExpression japanese(
      QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}"
                     "\\x{FF00}-\\x{FFEF}]"));
  return text.contains(japanese);
}

// A text of no language (a note name, "OK", "Tavlo") needs no English form of its own.
bool NeedsEnglish(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

bool HasMnemonic(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("&[^&]")));
}

// The parts a program takes from a text besides its words: the placeholders, the line feeds
// between prompt and tooltip, the tab before the shortcut column.
QString Shape(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%\\d"));
  QStringList parts;
  for (auto match = placeholder.globalMatch(text); match.hasNext();)
    parts << match.next().captured();
  parts.sort();
  parts << QString::number(text.count(u'\n')) << QString::number(text.count(u'\t'));
  return parts.join(u' ');
}

struct Text {
  std::string where;
  std::string_view japanese;
  std::string_view english;
};

void CollectMenuTexts(const std::string& where, std::span<const MenuItem> items,
                      std::vector<Text>& texts) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator())
      continue;
    texts.push_back({where + " item " + std::to_string(item.id), item.text, item.english});
    if (!item.popup.empty())
      CollectMenuTexts(where + " > " + std::string(item.text), item.popup, texts);
  }
}

// Every text of every table, where it stands.
std::vector<Text> EveryText() {
  InstallTavloResources();
  const ResourceSet& set = TavloResources();
  std::vector<Text> texts;
  for (const MenuTemplate& menu : set.menus)
    CollectMenuTexts("menu " + std::to_string(menu.id), menu.bar, texts);
  for (const DialogTemplate& dialog : set.dialogs) {
    const std::string where = "dialog " + std::to_string(dialog.id);
    texts.push_back({where + " caption", dialog.caption, dialog.englishCaption});
    for (const ControlTemplate& control : dialog.controls) {
      if (control.kind != ControlKind::kPicture && control.kind != ControlKind::kIcon) {
        texts.push_back(
            {where + " control " + std::to_string(control.id) + " " + std::string(control.text),
             control.text, control.english});
      }
    }
  }
  for (const StringEntry& entry : set.strings)
    texts.push_back({"string " + std::to_string(entry.id), entry.text, entry.english});
  return texts;
}

TEST(InterfaceLanguageTest, EveryTextHasAnEnglishFormOfTheSameShape) {
  int translated = 0;
  for (const Text& text : EveryText()) {
    SCOPED_TRACE(text.where + ": " + std::string(text.japanese));
    const QString english = Utf8(text.english);
    if (NeedsEnglish(text.japanese)) {
      EXPECT_FALSE(english.isEmpty());
      ++translated;
    }
    if (english.isEmpty())
      continue;
    EXPECT_FALSE(HasJapanese(english)) << text.english;
    EXPECT_EQ(Shape(english), Shape(Utf8(text.japanese))) << text.english;
    if (HasMnemonic(Utf8(text.japanese))) {
      EXPECT_TRUE(HasMnemonic(english)) << text.english;
    }
  }
  EXPECT_GT(translated, 100);
}

// The mnemonic of a menu item, lower-cased; none for an item without one.
std::optional<QChar> Mnemonic(std::string_view text) {
  const QString shown = Utf8(text);
  for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
    if (shown[i] == u'&') {
      if (shown[i + 1] != u'&')
        return shown[i + 1].toLower();
      ++i;
    }
  }
  return std::nullopt;
}

// Each menu's items, and the menu bar's titles, as one language shows them: which items share a
// mnemonic, as "menu: letter".
void FindSharedMnemonics(const std::string& where, std::span<const MenuItem> items,
                         Language language, std::set<std::string>& shared) {
  std::map<QChar, int> seen;
  for (const MenuItem& item : items) {
    if (item.IsSeparator())
      continue;
    const std::string_view text =
        language == Language::kEnglish && !item.english.empty() ? item.english : item.text;
    if (const auto mnemonic = Mnemonic(text); mnemonic && ++seen[*mnemonic] == 2)
      shared.insert(where + ": " + QString(*mnemonic).toStdString());
    if (!item.popup.empty())
      FindSharedMnemonics(std::string(item.english), item.popup, language, shared);
  }
}

TEST(InterfaceLanguageTest, MnemonicsAreUniqueInEachMenu) {
  InstallTavloResources();
  std::set<std::string> english;
  std::set<std::string> japanese;
  for (const MenuTemplate& menu : TavloResources().menus) {
    const std::string bar = "bar " + std::to_string(menu.id);
    FindSharedMnemonics(bar, menu.bar, Language::kEnglish, english);
    FindSharedMnemonics(bar, menu.bar, Language::kJapanese, japanese);
  }
  EXPECT_EQ(english, std::set<std::string>());
  // The Japanese texts are given as they are: both window tilings take "T", and the Roman
  // numeral points share "W" with the window submenu.
  EXPECT_EQ(japanese, (std::set<std::string>{"&View: w", "&Window: t"}));
}

// An English layout keeps every control inside its dialog, as the Japanese one does.
TEST(InterfaceLanguageTest, EnglishLayoutsKeepTheirControlsInside) {
  InstallTavloResources();
  constexpr int kClosedListHeight = 12;  // a drop-down list closed, of a height with its list
  SetInterfaceLanguage(Language::kEnglish);
  for (const DialogTemplate& dialog : TavloResources().dialogs) {
    const QRect client(QPoint(0, 0), dialog.ShownSize());
    for (const ControlTemplate& control : dialog.controls) {
      QRect rect = control.ShownRect();
      if (control.kind == ControlKind::kComboDropList)
        rect.setHeight(kClosedListHeight);
      EXPECT_TRUE(client.contains(rect)) << dialog.id << ": " << control.english;
    }
  }
  SetInterfaceLanguage(Language::kJapanese);
}

TEST(InterfaceLanguageTest, TheInterfaceLanguageChoosesTheShownForm) {
  InstallTavloResources();
  SetInterfaceLanguage(Language::kEnglish);
  EXPECT_EQ(LoadResourceString(AFX_IDS_IDLEMESSAGE), QStringLiteral("Ready"));
  EXPECT_EQ(PromptOf(ID_APP_EXIT), QStringLiteral("Quit the application"));
  EXPECT_EQ(TooltipOf(ID_APP_EXIT), QStringLiteral("Exit"));
  EXPECT_EQ(Utf8(FindDialogTemplate(ids::kMaterialDialog)->ShownCaption()),
            QStringLiteral("Instrument"));
  SetInterfaceLanguage(Language::kJapanese);
  EXPECT_EQ(LoadResourceString(AFX_IDS_IDLEMESSAGE), QStringLiteral("ﾚﾃﾞｨ"));
  EXPECT_EQ(Utf8(FindDialogTemplate(ids::kMaterialDialog)->ShownCaption()),
            QStringLiteral("機材の設定"));
}

}  // namespace
