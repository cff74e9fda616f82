#include <gtest/gtest.h>

#include <memory>

#include "harness/second_start_cases.h"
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
  ASSERT_TRUE(endsAsALaterStart(second));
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

TEST(WaylandSecondStart, AStartAfterAKilledProgramRunsAsTheFirst) {
  SwaySession session;
  expectAStartAfterAKilledProgramRunsAsTheFirst(
      [&] { return std::make_unique<SwayPaletteDriver>(session); });
}

}  // namespace
}  // namespace torvane::e2e
