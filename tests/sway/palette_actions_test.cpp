#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "formats/bmp_file.h"
#include "support/temp_files.h"
#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

using test::readFile;
using test::TempDir;

using namespace std::chrono_literals;
namespace layout = palette_layout;

// Waits for the window titled `title` and gives it the keyboard focus as a user would, with a
// click on its bottom-left margin: sway shows a dialog over the full-screen picture but leaves the
// focus where it was.
::testing::AssertionResult focusedWindowTitled(SwaySession& session, SwayPaletteDriver& driver,
                                               const std::string& title) {
  const pid_t pid = driver.process().pid();
  const auto shown = session.waitForWindow(
      pid, [&](const SwayWindow& w) { return w.title == title; }, 10s);
  if (shown && !shown->focused) session.click(shown->x + 2, shown->y + 2);
  if (shown && session.waitForWindow(
                   pid, [&](const SwayWindow& w) { return w.title == title && w.focused; }, 5s)) {
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure() << "no window \"" << title << "\" with the focus;";
  for (const SwayWindow& w : session.windowsOf(pid)) {
    failure << " \"" << w.title << "\" " << w.width << "x" << w.height
            << (w.focused ? " focused" : "") << (w.fullscreen ? " full-screen" : "") << ";";
  }
  return failure;
}

TEST(WaylandPalette, CameraSavesABmpEqualToThePicture) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  // The cursor resting in its corner is part of the picture taken at the start.
  const Area cursorAtStart = session.cursorArea();
  const TempDir dir;

  driver.clickToolbarButton(2, layout::kCameraButton);
  ASSERT_TRUE(focusedWindowTitled(session, driver, "保存文件"));
  // Into the file name field through its label's shortcut, wherever the dialog's focus was.
  session.pressKeyWith("alt", "n");
  session.typeText(dir.path + "/shot");  // no extension: .bmp is added
  session.pressKey("Return");
  ASSERT_TRUE(focusedWindowTitled(session, driver, "成功"));
  session.pressKey("Return");

  const auto picture = decodeBmp(readFile(dir.path + "/shot.bmp"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, session.physicalWidth());
  ASSERT_EQ(picture->height, session.physicalHeight());
  int differing = 0;
  for (int py = 0; py < picture->height; ++py) {
    for (int px = 0; px < picture->width; ++px) {
      differing += !cursorAtStart.contains(px, py) &&
                   (picture->at(px, py) & 0xFFFFFF) != driver.desktop().at(px, py);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(WaylandPalette, TheExitBoxEndsTheProgramWithExitCodeZero) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  driver.clickToolbarButton(2, layout::kExitButton);
  ASSERT_TRUE(focusedWindowTitled(session, driver, "退出"));
  // Framed by the compositor, as every window of ours with a frame is where it offers frames. The
  // frame follows the window's first frame once the decoration is agreed, so it is waited for.
  EXPECT_TRUE(session.waitForWindow(
      driver.process().pid(),
      [](const SwayWindow& w) { return w.title == "退出" && w.titleBarHeight > 0; }, 5s))
      << "the exit box has no title bar of the compositor's";
  session.pressKey("Escape");
  EXPECT_FALSE(driver.process().waitForExit(1s)) << "Esc must keep the program running";

  driver.clickToolbarButton(2, layout::kExitButton);
  ASSERT_TRUE(focusedWindowTitled(session, driver, "退出"));
  session.pressKey("Return");
  const auto exitCode = driver.process().waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the exit box";
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

}  // namespace
}  // namespace torvane::e2e
