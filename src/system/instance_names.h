#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// Where the running program of one display keeps its lock and the socket later starts call: one
// program per user and display, so sessions on different displays never see each other's.
struct InstancePaths {
  std::string lock;
  std::string socket;
};

// The folder of the user's files for this login: XDG_RUNTIME_DIR where it is an absolute path,
// otherwise `fallback`, made with mode 0700 if missing. The fallback must then be a real folder
// (no link) that the user owns and nobody else may enter. Nothing when neither will do.
std::optional<std::string> privateRuntimeFolder(const char* xdgRuntimeDir,
                                                const std::string& fallback);

// The fallback folder of this user: /tmp/torvane-UID.
std::string temporaryRuntimeFolder();

// The display as a part of a file name: WAYLAND_DISPLAY in a Wayland session, else DISPLAY
// without its screen number, which names the same X server. Bytes other than letters, digits and
// ".:_-" are written as %XX; a name longer than a file name part should be is replaced by its hash.
std::string displayKey(bool wayland, std::string_view waylandDisplay, std::string_view x11Display);

// The lock and socket of the display `key` in `folder`. Nothing when the socket's path is too
// long for a local socket's address.
std::optional<InstancePaths> instancePaths(const std::string& folder, const std::string& key);

}  // namespace torvane
