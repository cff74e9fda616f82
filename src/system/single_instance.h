#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "system/instance_names.h"

namespace torvane {

// Who this start is on its display. The first takes the display's lock, which it holds for its
// life (the kernel lets it go when the process ends, however it ends), and listens on the
// display's socket; a later start finds the lock taken and asks the first to come to the front.
enum class InstanceRole {
  First,  // holds the lock; `listeningSocket` waits for later starts
  Later,  // another program holds it and has been asked to come forward
  Alone,  // no lock could be had (`problem` says why): the start goes on unguarded
};

struct InstanceClaim {
  InstanceRole role = InstanceRole::Alone;
  int listeningSocket = -1;  // First: a listening local socket, for the program to accept on
  int lock = -1;             // First: the held lock, left open for the program's life
  std::string problem;
};

// What a later start sends, made only when another program holds the lock.
using LaterRequest = std::function<std::string()>;

// Takes the lock at `paths`, or sends the request to the program that holds it. A socket file left
// by a program that has ended is replaced. No toolkit, no message bus: a few system calls.
InstanceClaim claimInstance(const InstancePaths& paths, const LaterRequest& request);

// The lock and socket of this session's display, named from XDG_RUNTIME_DIR and WAYLAND_DISPLAY
// or DISPLAY; nothing, with `problem` saying why, where there is no private folder for them.
std::optional<InstancePaths> displayInstancePaths(bool wayland, std::string& problem);

// The same for this session's display.
InstanceClaim claimDisplayInstance(bool wayland, const LaterRequest& request);

// The request a later start sends: "raise", with an activation token for the running program
// after a space where there is one, then a line end.
std::string raiseRequest(std::string_view activationToken);
// The activation token of a whole request ("" for none); nothing for anything else. A token that
// is too long or holds bytes other than printable ASCII without spaces is dropped.
std::optional<std::string> readRaiseRequest(std::string_view request);

// The longest request a listener needs to read.
constexpr std::size_t kLongestRequest = 512;

}  // namespace torvane
