#pragma once

#include <QString>
#include <string_view>

namespace torvane {

// A text that code free of the toolkit hands to a window (UTF-8, written in Chinese), in the
// program's language. The translation is looked up by the Chinese text; a message composed around
// a file path is looked up by its pattern. Any other text is shown as it is.
QString userText(std::string_view chinese);

}  // namespace torvane
