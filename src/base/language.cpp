#include "base/language.h"

#include <QString>
#include <QtGlobal>

namespace {

Language chosen = Language::kJapanese;

std::string Variable(const char* name) {
  return qEnvironmentVariable(name).toStdString();
}

// A locale name is language[_territory][.codeset][@modifier].
bool IsCLocale(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find('.'));
  return locale.empty() || name == "C" || locale == "POSIX";
}

bool NamesEnglish(std::string_view name) {
  return name.starts_with("en");
}

bool NamesJapanese(std::string_view name) {
  return name.starts_with("ja");
}

}  // namespace

LocaleVariables LocaleVariablesOfEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

Language LanguageOf(const LocaleVariables& variables) {
  std::string_view locale;
  for (const std::string* variable : {&variables.lcAll, &variables.lcMessages, &variables.lang}) {
    if (!variable->empty()) {
      locale = *variable;
      break;
    }
  }
  if (!IsCLocale(locale)) {
    std::string_view list = variables.language;
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (NamesEnglish(entry))
        return Language::kEnglish;
      if (NamesJapanese(entry))
        return Language::kJapanese;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  return NamesEnglish(locale) ? Language::kEnglish : Language::kJapanese;
}

void SetInterfaceLanguage(Language language) {
  chosen = language;
}

Language InterfaceLanguage() {
  return chosen;
}

std::string_view InInterfaceLanguage(std::string_view japanese, std::string_view english) {
  return chosen == Language::kEnglish && !english.empty() ? english : japanese;
}
