#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "assets/assets.h"
#include "formats/bmp_file.h"
#include "formats/cursor_file.h"
#include "support/temp_files.h"
#include "tools/tool_catalogue.h"
#include "x11/palette_boxes.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using test::readFile;
using test::TempDir;

using namespace std::chrono_literals;

// The cursor the X server shows, compared with a cursor file; the server keeps premultiplied
// alpha, so the file's pixels are premultiplied before the comparison.
::testing::AssertionResult cursorMatches(const CursorShot& shot, ByteView cursorFile) {
  const auto expected = parseCursorFile(cursorFile);
  if (!expected) return ::testing::AssertionFailure() << "asset does not parse";
  if (shot.width != expected->width || shot.height != expected->height ||
      shot.hotX != expected->hotX || shot.hotY != expected->hotY) {
    return ::testing::AssertionFailure()
           << "cursor " << shot.width << "x" << shot.height << " hotspot " << shot.hotX << ","
           << shot.hotY << " expected hotspot " << expected->hotX << "," << expected->hotY;
  }
  for (std::size_t i = 0; i < shot.argb.size(); ++i) {
    const std::uint32_t e = expected->argb[i];
    const std::uint32_t alpha = e >> 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const int want = static_cast<int>(((e >> shift & 0xFF) * alpha + 127) / 255);
      const int got = static_cast<int>(shot.argb[i] >> shift & 0xFF);
      if (std::abs(want - got) > 1) {
        return ::testing::AssertionFailure() << "pixel " << i << " differs";
      }
    }
    if ((shot.argb[i] >> 24) != alpha) return ::testing::AssertionFailure() << "alpha " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST(Palette, OpensCentredAboveTheOverlayWithoutATaskbarEntry) {
  XSession x;
  X11PaletteDriver driver(x);
  const WindowInfo palette = driver.palette();
  EXPECT_EQ(palette.x, (x.screenWidth() - 342) / 2);
  EXPECT_EQ(palette.y, (x.screenHeight() - 103) / 2);
  EXPECT_FALSE(x.inTaskbarList(palette.id));
  EXPECT_TRUE(x.inTaskbarList(driver.overlay().id));
  EXPECT_EQ(driver.overlay().title, "");
  // Window lists and screen readers know it by its caption.
  EXPECT_EQ(palette.title, "Torvanev3.0 联系我们: torvane@example.com");

  // Its pixels are on the screen, over the frozen picture.
  const Pixels screen = x.grabScreen();
  int own = 0;
  for (int py = palette.y; py < palette.y + palette.height; ++py) {
    for (int px = palette.x; px < palette.x + palette.width; ++px) {
      own += screen.at(px, py) != driver.desktop().at(px, py);
    }
  }
  EXPECT_GT(own, palette.width * palette.height * 9 / 10);
}

// A left-button drag that starts at a point of the palette (in its own coordinates) moves it
// only from the caption or the free area, never from a control's blank part.
TEST(Palette, OnlyTheCaptionAndTheFreeAreaDragIt) {
  struct Case {
    const char* name;
    int page;
    int x;
    int y;
    bool moves;
  };
  // The tab control starts at (3, 25); the graffiti toolbar at (8, 24) in it, 320 wide, buttons to
  // x 240.
  const Case cases[] = {
      {"caption", 0, 150, 10, true},
      {"free strip under the tab control", 0, 170, 99, true},
      {"blank part of a toolbar", 0, 3 + 8 + 280, 25 + 24 + 20, false},
      {"page body under a toolbar", 0, 3 + 150, 25 + 68, false},
      {"page body between toolbar and button", 2, 3 + 170, 25 + 44, false},
      {"tab row beside the tabs", 0, 3 + 300, 25 + 10, false},
  };
  XSession x;
  X11PaletteDriver driver(x);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.showPage(c.page);
    const WindowInfo before = driver.palette();
    std::vector<std::pair<int, int>> path;
    for (int step = 0; step <= 6; ++step) {
      path.emplace_back(before.x + c.x + step * 10, before.y + c.y + step * 10);
    }
    x.drag(path);
    XSession::pause(100ms);
    const WindowInfo after = driver.palette();
    if (c.moves) {
      EXPECT_EQ(after.x, before.x + 60);
      EXPECT_EQ(after.y, before.y + 60);
      driver.dragTo(before.x, before.y);
    } else {
      EXPECT_EQ(after.x, before.x);
      EXPECT_EQ(after.y, before.y);
    }
  }
}

TEST(Palette, EachToolButtonGivesTheCanvasItsCursor) {
  XSession x;
  X11PaletteDriver driver(x);
  x.moveMouse(200, 650);
  EXPECT_TRUE(waitUntil([&] { return cursorMatches(x.cursor(), kCursorBrush); }, 2s))
      << "at start: " << cursorMatches(x.cursor(), kCursorBrush).message();
  for (int tool = Bucket; tool <= Flame; ++tool) {
    SCOPED_TRACE(tool);
    driver.selectTool(tool);
    x.moveMouse(200, 650);
    EXPECT_TRUE(waitUntil([&] { return cursorMatches(x.cursor(), *findTool(tool)->cursor); }, 2s))
        << cursorMatches(x.cursor(), *findTool(tool)->cursor).message();
  }
}

TEST(Palette, CameraSavesTheCanvasAsBmpAndReportsTheResult) {
  XSession x;
  X11PaletteDriver driver(x);
  const TempDir dir;

  driver.clickToolbarButton(2, 2);
  ASSERT_TRUE(waitForFocusedTitled(x, driver, "保存文件"));
  // The file dialog settles its own focus and completer after it has the keyboard, out of sight
  // of the X server; typed too soon, the Return can miss the file name box.
  XSession::pause(300ms);
  x.typeText(dir.path + "/shot");  // no extension: .bmp is added
  x.pressKey("Return");
  ASSERT_TRUE(waitForTitled(x, driver, "成功")) << "no success message";
  x.pressKey("Return");

  const auto picture = decodeBmp(readFile(dir.path + "/shot.bmp"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, x.screenWidth());
  ASSERT_EQ(picture->height, x.screenHeight());
  int differing = 0;
  for (int py = 0; py < picture->height; ++py) {
    for (int px = 0; px < picture->width; ++px) {
      differing += (picture->at(px, py) & 0xFFFFFF) != driver.desktop().at(px, py);
    }
  }
  EXPECT_EQ(differing, 0);

  // A read-only folder: the failure message, and nothing claimed as saved. Root ignores
  // permission bits, so the folder is made immutable instead.
  const TempDir readOnly;
  const std::string lock = (geteuid() == 0 ? "chattr +i '" : "chmod 555 '") + readOnly.path + "'";
  ASSERT_EQ(std::system(lock.c_str()), 0);
  driver.clickToolbarButton(2, 2);
  ASSERT_TRUE(waitForFocusedTitled(x, driver, "保存文件"));
  XSession::pause(300ms);
  for (int i = 0; i < 60; ++i) x.pressKey("BackSpace");
  x.typeText(readOnly.path + "/shot.bmp");
  x.pressKey("Return");
  EXPECT_TRUE(waitForTitled(x, driver, "错误")) << "no failure message";
  x.pressKey("Return");
  std::system(("chattr -i '" + readOnly.path + "' 2>/dev/null").c_str());
  EXPECT_FALSE(std::ifstream(readOnly.path + "/shot.bmp").good());
}

TEST(Palette, SavesOverAWritableFileInAFolderThatTakesNoNewFile) {
  XSession x;
  X11PaletteDriver driver(x);
  const TempDir dir;
  const std::string target = dir.path + "/shot.bmp";
  std::ofstream(target) << "an older picture";
  // Root ignores permission bits; an immutable folder refuses new files to root as well.
  const std::string lock = (geteuid() == 0 ? "chattr +i '" : "chmod 555 '") + dir.path + "'";
  ASSERT_EQ(std::system(lock.c_str()), 0);

  typeSavePath(x, driver, target);
  XSession::pause(300ms);
  x.pressKey("y");  // replace the existing file
  const bool saved = waitForTitled(x, driver, "成功").has_value();
  x.pressKey("Return");
  std::system(("chattr -i '" + dir.path + "' 2>/dev/null; chmod 755 '" + dir.path + "'").c_str());
  EXPECT_TRUE(saved) << "no success message";
  const auto picture = decodeBmp(readFile(target));
  ASSERT_TRUE(picture) << "the file was not replaced by the picture";
  EXPECT_EQ(picture->width, x.screenWidth());
}

TEST(Palette, SaveDialogRefusesAPathInAMissingFolderAndStaysOpen) {
  XSession x;
  X11PaletteDriver driver(x);
  const TempDir dir;
  const auto pid = driver.process().pid();
  // The dialog's box about the path bears the dialog's title.
  const auto titledSave = [&] {
    const auto windows = x.windowsOf(pid);
    return std::count_if(windows.begin(), windows.end(),
                         [](const WindowInfo& w) { return w.title == "保存文件"; });
  };

  typeSavePath(x, driver, dir.path + "/missing/shot.bmp");
  // The dialog says so in a box of its own and stays open; nothing is written or reported.
  ASSERT_TRUE(waitUntil([&] { return titledSave() == 2; }, 5s)) << "no box about the folder";
  x.pressKey("Return");
  EXPECT_TRUE(waitUntil([&] { return titledSave() == 1; }, 5s)) << "the box stayed";
  XSession::pause(300ms);
  EXPECT_EQ(titledSave(), 1) << "the dialog closed";
  EXPECT_FALSE(x.waitForWindow(
      pid, [](const WindowInfo& w) { return w.title == "错误"; }, 0ms));

  // A correct path in the same dialog saves.
  for (int i = 0; i < 80; ++i) x.pressKey("BackSpace");
  x.typeText(dir.path + "/shot.bmp");
  x.pressKey("Return");
  EXPECT_TRUE(waitForTitled(x, driver, "成功")) << "no success message";
  x.pressKey("Return");
  EXPECT_TRUE(decodeBmp(readFile(dir.path + "/shot.bmp")));
}

// The exit box opens at the centre, where the always-on-top palette is; it must be seen whole,
// also after a click on the picture, until it is answered.
TEST(Palette, TheExitBoxStaysInSightAboveThePaletteAndThePicture) {
  XSession x;
  X11PaletteDriver driver(x);
  driver.clickToolbarButton(2, 3);
  const auto box = waitForTitled(x, driver, "退出");
  ASSERT_TRUE(box);
  EXPECT_TRUE(waitUntil([&] { return x.shownWhole(box->id); }, 3s)) << "covered when it opens";

  x.click(60, x.screenHeight() - 60);
  XSession::pause(500ms);
  EXPECT_TRUE(waitUntil([&] { return x.shownWhole(box->id); }, 3s)) << "covered after a click";
  // The palette stays above the picture; its caption's corner lies outside the window.
  const WindowInfo palette = driver.palette();
  EXPECT_EQ(x.topmostAt(palette.x + 4, palette.y + 4), palette.id) << "the palette is buried";
  x.pressKey("Escape");
  EXPECT_FALSE(driver.process().waitForExit(500ms));
}

TEST(Palette, ExitAsksFirstAndEndsWithExitCodeZero) {
  XSession x;
  X11PaletteDriver driver(x);
  driver.clickToolbarButton(2, 3);
  ASSERT_TRUE(waitForTitled(x, driver, "退出"));
  x.pressKey("Escape");
  EXPECT_FALSE(driver.process().waitForExit(1s)) << "Esc must keep the program running";

  driver.clickToolbarButton(2, 3);
  ASSERT_TRUE(waitForFocusedTitled(x, driver, "退出"));
  x.pressKey("Return");
  const auto exitCode = driver.process().waitForExit(10s);
  ASSERT_TRUE(exitCode);
  EXPECT_EQ(*exitCode, 0);
}

}  // namespace
}  // namespace torvane::e2e
