#include "text/ui_language.h"

#include <cstdlib>
#include <optional>

namespace torvane {
namespace {

// "C", "POSIX" and their variants such as "C.UTF-8" name no language.
bool namesNoLanguage(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") ||
         locale.starts_with("C@");
}

// The language a single preference asks for, or nothing when the program has no texts in it.
std::optional<UiLanguage> languageWeHave(std::string_view preference) {
  if (preference.starts_with("zh")) return UiLanguage::Chinese;
  if (preference.starts_with("en")) return UiLanguage::English;
  return std::nullopt;
}

}  // namespace

UiLanguage chooseUiLanguage(const std::function<std::string_view(const char*)>& variable) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = variable(name);
    if (!locale.empty()) break;
  }
  if (namesNoLanguage(locale)) return UiLanguage::Chinese;

  std::string_view preferences = variable("LANGUAGE");
  while (!preferences.empty()) {
    const std::size_t colon = preferences.find(':');
    if (const auto language = languageWeHave(preferences.substr(0, colon))) return *language;
    preferences =
        colon == std::string_view::npos ? std::string_view{} : preferences.substr(colon + 1);
  }
  return languageWeHave(locale).value_or(UiLanguage::English);
}

UiLanguage uiLanguageFromEnvironment() {
  return chooseUiLanguage([](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view{};
  });
}

}  // namespace torvane
