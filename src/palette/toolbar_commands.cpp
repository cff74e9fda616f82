/*
 * Maps third-tab button indexes to commands and builds the message shown after a save, both as
 * plain values.
 */
#include "palette/toolbar_commands.h"

#include <array>

namespace torvane {
namespace {

// Indexed by button position.
constexpr std::array<OtherCommand, 4> kOtherCommands{OtherCommand::Bucket, OtherCommand::None,
                                                     OtherCommand::Save, OtherCommand::Exit};

}  // namespace

OtherCommand otherCommand(int index) {
  // An index outside 0 to 3, including a negative one, gives None, just as the separator at 1
  // does.
  if (index < 0 || static_cast<std::size_t>(index) >= kOtherCommands.size()) {
    return OtherCommand::None;
  }
  return kOtherCommands[index];
}

SaveMessage saveResultMessage(bool ok, const std::string& path) {
  if (ok) return {"保存文件 " + path + " 成功!", "成功", MessageKind::Report};
  return {"保存文件 " + path + " 失败!", "错误", MessageKind::Error};
}

}  // namespace torvane
