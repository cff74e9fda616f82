/*
 * Starts the program over a known desktop pattern and checks three things: its full-screen window
 * shows that pattern exactly, apart from the palette windows; it keeps showing it after the real
 * desktop changes; and closing the window makes it exit with code zero. The check runs unscaled
 * and under two toolkit scale settings. A second test starts it with no display variables set and
 * expects a one-line message, exit code 255 and no crash.
 */
#include <gtest/gtest.h>

#include "harness/screen_checks.h"
#include "harness/torvane_process.h"
#include "x11/x_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

bool isFullScreen(const WindowInfo& w, const XSession& x) {
  return w.x == 0 && w.y == 0 && w.width == x.screenWidth() && w.height == x.screenHeight();
}

class FrozenScreen : public ::testing::TestWithParam<std::map<std::string, std::string>> {};

TEST_P(FrozenScreen, ShowsTheDesktopAsCapturedAndClosesWithExitCodeZero) {
  XSession x;
  const Pixels before = makePattern(x.screenWidth(), x.screenHeight(), 1);
  x.setDesktop(before);
  // The pointer is parked away from the corner first, where the grabbed screen would otherwise
  // show it over the picture.
  x.moveMouse(x.screenWidth() / 3, x.screenHeight() / 3);

  TorvaneProcess torvane(GetParam());
  const auto overlay = x.waitForWindow(
      torvane.pid(), [&](const WindowInfo& w) { return isFullScreen(w, x); }, 10s);
  ASSERT_TRUE(overlay) << torvane.standardError();
  // The palette follows the picture's first paint; its place is left out of the comparison.
  std::vector<Area> others;
  // Every window of the process that is not full screen counts as palette, and its area is
  // collected fresh on each poll.
  ASSERT_TRUE(waitUntil(
      [&] {
        others.clear();
        for (const WindowInfo& w : x.windowsOf(torvane.pid())) {
          if (!isFullScreen(w, x)) others.push_back({w.x, w.y, w.width, w.height});
        }
        return !others.empty();
      },
      5s))
      << "no palette";

  EXPECT_TRUE(waitUntil([&] { return differingPixels(x.grabScreen(), before, others) == 0; }, 5s))
      << differingPixels(x.grabScreen(), before, others) << " pixels differ from the desktop";

  // The real desktop changes underneath; the picture does not.
  x.setDesktop(makePattern(x.screenWidth(), x.screenHeight(), 2));
  // The pause gives the program time to repaint if it were still showing the live desktop; the
  // grab must still match the first pattern.
  XSession::pause(200ms);
  EXPECT_EQ(differingPixels(x.grabScreen(), before, others), 0);

  x.closeWindow(overlay->id);
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the close command";
  EXPECT_EQ(*exitCode, 0) << torvane.standardError();
}

// Toolkit scaling must not break one canvas pixel per screen pixel.
INSTANTIATE_TEST_SUITE_P(
    Scaling, FrozenScreen,
    ::testing::Values(std::map<std::string, std::string>{},
                      std::map<std::string, std::string>{{"QT_SCALE_FACTOR", "2"}},
                      std::map<std::string, std::string>{{"QT_SCREEN_SCALE_FACTORS", "1.5"}}));

TEST(StartWithoutDisplay, PrintsOneLineAndExitsWith255) {
  // Emptying the display variables and the platform choice leaves the toolkit no display to open.
  TorvaneProcess torvane({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode);
  EXPECT_EQ(*exitCode, 255);
  EXPECT_FALSE(torvane.crashed());
  const std::string message = torvane.standardError();
  EXPECT_FALSE(message.empty());
  // Exactly one newline means the message is a single line.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}  // namespace
}  // namespace torvane::e2e
