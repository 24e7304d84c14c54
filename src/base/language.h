#pragma once
// The language of the interface: Japanese, unless the user's locale settings ask for English.
// Every text of the resources has both forms; the one shown is chosen once, at start-up.
#include <string>
#include <string_view>

enum class Language { kJapanese, kEnglish };

// The environment variables that name the user's language, as the C library reads them for
// messages. An empty variable counts as unset.
struct LocaleVariables {
  std::string language = {};    // LANGUAGE: a colon-separated list of languages, first preferred
  std::string lcAll = {};       // LC_ALL
  std::string lcMessages = {};  // LC_MESSAGES
  std::string lang = {};        // LANG
};

LocaleVariables LocaleVariablesOfEnvironment();

// The first of LC_ALL, LC_MESSAGES and LANG that is set names the locale of messages. A set
// LANGUAGE goes before it unless that locale is C (or POSIX, or C with a code set), where
// gettext ignores LANGUAGE too; its first entry of a language this program has ("en..." or
// "ja...") decides, and one without such an entry leaves the choice to the locale. English only
// for a choice beginning with "en".
Language LanguageOf(const LocaleVariables& variables);

void SetInterfaceLanguage(Language language);
Language InterfaceLanguage();

// The form of a text that the interface shows: `english` in English when there is one.
std::string_view InInterfaceLanguage(std::string_view japanese, std::string_view english);
