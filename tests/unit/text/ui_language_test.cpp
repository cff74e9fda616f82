/*
 * Checks chooseUiLanguage against a table of environments, handing it a lookup over each case's
 * map so the real process environment is never read. In the table, Chinese is chosen when nothing
 * is set, for C and POSIX locales and for zh locales, and English for any other language. LANGUAGE
 * entries are tried in order before the locale, but are ignored when the locale is C or unset.
 */
#include "text/ui_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace torvane {
namespace {

// One environment and the language expected from it; a variable absent from the map counts as
// unset.
struct Case {
  std::map<std::string, std::string> environment;
  UiLanguage language;
};

TEST(UiLanguage, ChosenAsGettextChoosesACatalogue) {
  constexpr UiLanguage zh = UiLanguage::Chinese;
  constexpr UiLanguage en = UiLanguage::English;
  // "fr:de" under a zh_CN locale names no known language and so falls back to the locale; "en_US:"
  // with a trailing colon still picks English.
  const Case cases[] = {
      {{}, zh},
      {{{"LANG", "C"}}, zh},
      {{{"LANG", "C.UTF-8"}}, zh},
      {{{"LANG", "POSIX"}}, zh},
      {{{"LANG", "zh_CN.UTF-8"}}, zh},
      {{{"LANG", "zh_TW.Big5"}}, zh},
      {{{"LANG", "en_US.UTF-8"}}, en},
      {{{"LANG", "en_GB"}}, en},
      {{{"LANG", "de_DE.UTF-8"}}, en},
      {{{"LANG", "ja_JP.UTF-8"}}, en},
      // LC_ALL before LC_MESSAGES before LANG; an empty value counts as unset.
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, zh},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, en},
      {{{"LC_MESSAGES", "C"}, {"LANG", "en_US.UTF-8"}}, zh},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, en},
      // LANGUAGE is a list of preferences, asked first unless the locale is C.
      {{{"LANGUAGE", "zh_CN"}, {"LANG", "en_US.UTF-8"}}, zh},
      {{{"LANGUAGE", "en"}, {"LANG", "zh_CN.UTF-8"}}, en},
      {{{"LANGUAGE", "fr:de:zh_CN:en"}, {"LANG", "fr_FR.UTF-8"}}, zh},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "zh_CN.UTF-8"}}, zh},
      {{{"LANGUAGE", "fr"}, {"LANG", "de_DE.UTF-8"}}, en},
      {{{"LANGUAGE", "en_US:"}, {"LANG", "zh_CN.UTF-8"}}, en},
      {{{"LANGUAGE", "en"}, {"LANG", "C"}}, zh},
      {{{"LANGUAGE", "en"}}, zh},
      {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, en},
  };
  for (const Case& c : cases) {
    // A missing variable gives an empty view, the same as a variable set to empty, so both reach
    // chooseUiLanguage alike.
    const auto variable = [&](const char* name) -> std::string_view {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? std::string_view{} : std::string_view(found->second);
    };
    std::string described;
    // Lists the case's variables, sorted by name because std::map orders its keys, so a failure
    // shows which environment failed.
    for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
    EXPECT_EQ(chooseUiLanguage(variable), c.language) << described;
  }
}

}  // namespace
}  // namespace torvane
