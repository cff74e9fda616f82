#pragma once

#include <chrono>
#include <string>

#include "harness/torvane_process.h"

namespace torvane::e2e {

// What a program started with WAYLAND_DEBUG=client printed: its own lines, and among the Wayland
// requests it logged, how many windows it made and how many it asked to show full-screen. A
// window shown however briefly shows in the log.
struct WaylandRequestLog {
  std::string message;  // the program's own lines, each ending in a newline
  int windows = 0;
  int fullScreen = 0;
};

WaylandRequestLog readWaylandRequestLog(const std::string& standardError);

// Reads the program's log into `log` until it has said `text` and shown a window, its message
// box; false when that did not happen within `timeout`. The box waits for the user, so its
// showing is the end of the start.
bool waitForMessageBox(TorvaneProcess& torvane, const std::string& text, WaylandRequestLog& log,
                       std::chrono::milliseconds timeout);

}  // namespace torvane::e2e
