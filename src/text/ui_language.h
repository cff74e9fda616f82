#pragma once

#include <functional>
#include <string_view>

namespace torvane {

// The program's texts are written in Chinese; English is the one translation.
enum class UiLanguage { Chinese, English };

// The language of the texts, chosen from the environment as gettext chooses a message catalogue:
// the locale is the first set of LC_ALL, LC_MESSAGES and LANG; under C or POSIX (or none) the
// untranslated texts show. Otherwise LANGUAGE, a colon-separated list of preferences, is asked
// first for a language the program has, then the locale itself. Any language but Chinese gets
// English. `variable` returns a variable's value, or an empty view when it is unset.
UiLanguage chooseUiLanguage(const std::function<std::string_view(const char*)>& variable);

// The same from the process's environment.
UiLanguage uiLanguageFromEnvironment();

}  // namespace torvane
