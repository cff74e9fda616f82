#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/torvane_process.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

bool offered(const char* variable) {
  const char* value = std::getenv(variable);
  return !value || std::string(value) != "0";
}

// Runs in a session of its own with neither the portal nor screencopy (see tests/CMakeLists.txt).
// The program's Wayland requests are logged, so that a window it showed, however briefly, shows
// in the log: a top-level surface, or any buffer attached to a surface.
class WaylandNoCapture : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandNoCapture, ExitsNonZeroWithItsMessageAndShowsNothing) {
  if (offered("TORVANE_WAYLAND_PORTAL") || offered("TORVANE_WAYLAND_SCREENCOPY")) {
    GTEST_SKIP() << "needs a session without capture: with-wayland.sh --no-portal --no-screencopy";
  }
  TorvaneProcess torvane({{"TORVANE_WAYLAND_CAPTURE", GetParam()},
                          {"WAYLAND_DEBUG", "client"},
                          {"SDL_AUDIODRIVER", "dummy"}});
  const auto exitCode = torvane.waitForExit(20s);
  ASSERT_TRUE(exitCode) << "still running without any way to capture the screen";
  EXPECT_NE(*exitCode, 0);
  EXPECT_FALSE(torvane.crashed());

  const std::regex logged(R"(^\[\s*\d+\.\d+\])");
  std::istringstream lines(torvane.standardError());
  std::string message;
  int windows = 0, buffers = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, logged)) {
      message += line;
      continue;
    }
    windows += line.find("get_toplevel(") != std::string::npos;
    buffers += line.find(".attach(wl_buffer@") != std::string::npos;
  }
  EXPECT_NE(message.find_first_not_of(" \t"), std::string::npos) << "no message";
  EXPECT_EQ(windows, 0) << "a window was made";
  EXPECT_EQ(buffers, 0) << "something was drawn";
}

INSTANTIATE_TEST_SUITE_P(Capture, WaylandNoCapture, ::testing::Values("", "portal", "screencopy"),
                         [](const auto& info) {
                           return *info.param ? std::string(info.param) : std::string("Default");
                         });

}  // namespace
}  // namespace torvane::e2e
