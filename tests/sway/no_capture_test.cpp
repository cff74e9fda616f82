#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "harness/pixels.h"
#include "harness/torvane_process.h"
#include "harness/wayland_request_log.h"
#include "sway/sway_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

bool offered(const char* variable) {
  const char* value = std::getenv(variable);
  return !value || std::string(value) != "0";
}

const std::string kMessage = "torvane: cannot capture the screen: ";

// Runs in a sway session without the portal (see tests/CMakeLists.txt). Told to capture through
// the portal, the program cannot: it says why in a message box over the real desktop, never
// covers the desktop with anything else, and ends with a failure code once the box is answered.
TEST(WaylandNoPortal, SaysWhyOverTheRealDesktopAndExitsNonZero) {
  if (offered("TORVANE_WAYLAND_PORTAL") || !std::getenv("SWAYSOCK")) {
    GTEST_SKIP() << "needs a sway session without the portal: with-wayland.sh --no-portal";
  }
  SwaySession session;
  session.setDesktop(makePattern(session.physicalWidth(), session.physicalHeight(), 5));
  const Pixels before = session.grabScreen();

  TorvaneProcess torvane({{"TORVANE_WAYLAND_CAPTURE", "portal"}, {"SDL_AUDIODRIVER", "dummy"}});
  // Every shot until the box has the focus shows the desktop, apart from the box itself.
  std::optional<SwayWindow> box;
  int worst = 0, fullScreen = 0;
  waitUntil(
      [&] {
        const Pixels screen = session.grabScreen();
        std::vector<Area> ignored{session.cursorArea()};
        for (const SwayWindow& w : session.windowsOf(torvane.pid())) {
          fullScreen += w.fullscreen;
          const Area frame{w.x, w.y - w.titleBarHeight, w.width, w.height + w.titleBarHeight};
          ignored.push_back(session.toPixels(frame.grownBy(2)));
          if (w.focused) box = w;
        }
        worst = std::max(worst, differingPixels(screen, before, ignored));
        return box.has_value();
      },
      10s);
  ASSERT_TRUE(box) << "no message box with the focus: " << torvane.standardError();
  EXPECT_LT(box->width, session.width() / 2);
  EXPECT_EQ(worst, 0) << "the desktop was covered";
  EXPECT_EQ(fullScreen, 0) << "a full-screen window with no picture to show";

  session.pressKey("Return");
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the message box";
  EXPECT_NE(*exitCode, 0);
  EXPECT_FALSE(torvane.crashed());
  EXPECT_NE(torvane.standardError().find(kMessage), std::string::npos) << torvane.standardError();
}

// Runs in a session of its own with neither the portal nor screencopy (see tests/CMakeLists.txt).
// The program's Wayland requests are logged, so that a window it showed, however briefly, shows
// in the log. It may show its message box, and nothing else: no full-screen window, so nothing
// black or stale can have covered the screen.
class WaylandNoCapture : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandNoCapture, SaysWhyShowsNothingElseAndExitsNonZero) {
  if (offered("TORVANE_WAYLAND_PORTAL") || offered("TORVANE_WAYLAND_SCREENCOPY")) {
    GTEST_SKIP() << "needs a session without capture: with-wayland.sh --no-portal --no-screencopy";
  }
  TorvaneProcess torvane({{"TORVANE_WAYLAND_CAPTURE", GetParam()},
                          {"WAYLAND_DEBUG", "client"},
                          {"SDL_AUDIODRIVER", "dummy"}});
  WaylandRequestLog log;
  EXPECT_TRUE(waitForMessageBox(torvane, kMessage, log, 20s)) << log.message;
  EXPECT_EQ(log.windows, 1) << "windows other than the message box";
  EXPECT_EQ(log.fullScreen, 0) << "a full-screen window showed";

  kill(torvane.pid(), SIGTERM);
  const auto exitCode = torvane.waitForExit(5s);
  ASSERT_TRUE(exitCode) << "still running without any way to capture the screen";
  EXPECT_NE(*exitCode, 0);
  EXPECT_FALSE(torvane.crashed());
  EXPECT_EQ(log.message.find(kMessage), log.message.rfind(kMessage)) << "one line, once";
}

INSTANTIATE_TEST_SUITE_P(Capture, WaylandNoCapture, ::testing::Values("", "portal", "screencopy"),
                         [](const auto& info) {
                           return *info.param ? std::string(info.param) : std::string("Default");
                         });

}  // namespace
}  // namespace torvane::e2e
