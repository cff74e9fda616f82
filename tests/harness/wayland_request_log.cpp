/*
 * Splits the program's standard error into its own lines and Wayland request lines, and polls that
 * split until a message box has appeared.
 */
#include "harness/wayland_request_log.h"

#include <regex>
#include <sstream>

#include "harness/pixels.h"

namespace torvane::e2e {

WaylandRequestLog readWaylandRequestLog(const std::string& standardError) {
  // Matches lines that begin with a bracketed timestamp such as "[  12.345]", the form of
  // WAYLAND_DEBUG's request lines.
  static const std::regex logged(R"(^\[\s*\d+\.\d+\])");
  WaylandRequestLog log;
  std::istringstream lines(standardError);
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, logged)) {
      log.message += line + "\n";
      continue;
    }
    // Adds the bool, so each logged line counts at most once.
    log.windows += line.find("get_toplevel(") != std::string::npos;
    log.fullScreen += line.find("set_fullscreen(") != std::string::npos;
  }
  return log;
}

bool waitForMessageBox(TorvaneProcess& torvane, const std::string& text, WaylandRequestLog& log,
                       std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        // Each poll parses the whole standard error again and replaces `log`, so it holds the
        // latest reading even on a timeout.
        log = readWaylandRequestLog(torvane.standardError());
        return log.message.find(text) != std::string::npos && log.windows > 0;
      },
      timeout);
}

}  // namespace torvane::e2e
