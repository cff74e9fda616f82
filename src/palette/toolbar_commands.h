#pragma once

#include <string>

namespace torvane {

// A toolbar click passes the clicked button's index, separators counted. The tool tabs' buttons
// are their tools (toolsOnPage); this maps the index on the third tab, "其它", to what its button
// does: the Bucket, a separator, save, exit.
enum class OtherCommand { Bucket, Save, Exit, None };
OtherCommand otherCommand(int index);

// The kinds of message box the palette shows.
enum class MessageKind {
  Report,    // no icon, OK
  Question,  // no icon, OK and Cancel
  Error,     // the error icon, OK
};

struct SaveMessage {
  std::string text;
  std::string title;
  MessageKind kind = MessageKind::Report;

  bool operator==(const SaveMessage&) const = default;
};

// The message shown after writing the picture to `path`.
SaveMessage saveResultMessage(bool ok, const std::string& path);

inline constexpr char kExitQuestion[] = "真的要退出吗?";
inline constexpr char kExitTitle[] = "退出";
inline constexpr MessageKind kExitKind = MessageKind::Question;

}  // namespace torvane
