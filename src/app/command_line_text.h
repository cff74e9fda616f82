#pragma once

#include <string>

namespace torvane {

// The text of --help in the environment's language, UTF-8.
std::string helpText();

// The usage, for an `argument` the program does not know, in the environment's language.
std::string misuseText(const std::string& argument);

}  // namespace torvane
