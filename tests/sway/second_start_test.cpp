#include <gtest/gtest.h>
#include <signal.h>

#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace layout = palette_layout;

// A later start on the display of a running program asks that program to come forward and ends
// with code 0 at once, having shown nothing. The program asks sway to activate its window; sway's
// default answer to an activation on a workspace the user is not on is to mark the window urgent.
TEST(WaylandSecondStart, AsksTheRunningProgramToComeForwardAndEndsWithoutAWindow) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  const pid_t first = driver.process().pid();
  // The user has gone to another workspace.
  runCommand({"swaymsg", "workspace", "torvane-elsewhere"});
  ASSERT_TRUE(session.waitForWindow(
      first, [](const SwayWindow& w) { return !w.focused && !w.urgent; }, 5s));

  TorvaneProcess second;
  const auto exitCode = second.waitForExit(3s);
  ASSERT_TRUE(exitCode) << "the second start still runs";
  EXPECT_EQ(*exitCode, 0) << second.standardError();
  EXPECT_EQ(second.standardError(), "");
  EXPECT_TRUE(session.waitForWindow(
      first, [](const SwayWindow& w) { return w.urgent || w.focused; }, 5s))
      << "the running program did not ask to be activated";
  runCommand({"swaymsg", "workspace", "back_and_forth"});
  EXPECT_EQ(session.windowsOf(first).size(), 1u) << "a window besides the picture";

  // Back on its workspace, the first program still answers its palette: its exit ends it.
  ASSERT_TRUE(session.waitForWindow(
      first, [](const SwayWindow& w) { return w.fullscreen && w.focused; }, 5s));
  driver.clickToolbarButton(2, layout::kExitButton);
  const auto box = session.waitForWindow(
      first, [](const SwayWindow& w) { return w.title == "退出"; }, 10s);
  ASSERT_TRUE(box) << "no exit box";
  session.click(box->x + 2, box->y + 2);
  ASSERT_TRUE(session.waitForWindow(
      first, [](const SwayWindow& w) { return w.title == "退出" && w.focused; }, 5s));
  session.pressKey("Return");
  const auto firstExit = driver.process().waitForExit(10s);
  ASSERT_TRUE(firstExit) << "the first program does not end";
  EXPECT_EQ(*firstExit, 0);
}

// A program killed outright leaves its lock file and socket behind; the next start runs as the
// first, and a start after that one finds it.
TEST(WaylandSecondStart, AStartAfterAKilledProgramRunsAsTheFirst) {
  SwaySession session;
  {
    SwayPaletteDriver killed(session);
    ASSERT_EQ(kill(killed.process().pid(), SIGKILL), 0);
    ASSERT_TRUE(killed.process().waitForExit(5s));
  }
  SwayPaletteDriver next(session);
  EXPECT_FALSE(next.process().waitForExit(500ms)) << next.process().standardError();
  TorvaneProcess later;
  const auto exitCode = later.waitForExit(3s);
  ASSERT_TRUE(exitCode) << "a start after it still runs";
  EXPECT_EQ(*exitCode, 0) << later.standardError();
  EXPECT_EQ(later.standardError(), "") << "the program after the killed one does not listen";
  EXPECT_FALSE(next.process().waitForExit(0ms));
}

}  // namespace
}  // namespace torvane::e2e
