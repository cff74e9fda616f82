#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "harness/picture_file_pixels.h"
#include "support/temp_files.h"
#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

using test::readFile;
using test::TempDir;

using namespace std::chrono_literals;
namespace layout = palette_layout;

// A name without an extension gets .bmp; a name ending in .png, in any case, is a PNG file.
TEST(WaylandPalette, CameraSavesABmpOrAPngEqualToThePicture) {
  struct Case {
    const char* typed;
    const char* saved;
    const char* format;
  };
  const Case cases[] = {{"shot", "shot.bmp", "BMP"}, {"shot.PNG", "shot.PNG", "PNG"}};
  SwaySession session;
  SwayPaletteDriver driver(session);
  // The cursor resting in its corner is part of the picture taken at the start.
  const Area cursorAtStart = session.cursorArea();
  const TempDir dir;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    driver.clickToolbarButton(2, layout::kCameraButton);
    ASSERT_NO_FATAL_FAILURE(typeFileName(session, driver, "保存文件", dir.path + "/" + c.typed));
    ASSERT_TRUE(focusedWindowTitled(session, driver, "成功"));
    session.pressKey("Return");
    ASSERT_TRUE(waitUntil(
        [&] {
          return !session.waitForWindow(
              driver.process().pid(), [](const SwayWindow& w) { return w.title == "成功"; }, 0ms);
        },
        5s))
        << "the message stayed";

    const auto picture = opaquePicturePixels(readFile(dir.path + "/" + c.saved), c.format);
    ASSERT_TRUE(picture) << "not an opaque " << c.format << " file";
    ASSERT_EQ(picture->width, session.physicalWidth());
    ASSERT_EQ(picture->height, session.physicalHeight());
    int differing = 0;
    for (int py = 0; py < picture->height; ++py) {
      for (int px = 0; px < picture->width; ++px) {
        differing +=
            !cursorAtStart.contains(px, py) && picture->at(px, py) != driver.desktop().at(px, py);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// The clipboard's image/png as the compositor hands it to another program; nothing while it has
// none.
std::optional<Pixels> clipboardPicture() {
  try {
    return opaquePicturePixels(
        runCommand({"timeout", "5", "wl-paste", "--no-newline", "--type", "image/png"}), "PNG");
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// Each case draws a stroke of its own first, so that a picture left on the clipboard by the case
// before does not pass. The palette is a panel in the picture's window: a click on it moves the
// keyboard to one of its controls.
TEST(WaylandPalette, CtrlCCopiesThePictureWithTheKeyboardOnThePictureOrOnThePalette) {
  struct Case {
    const char* keyboardOn;
    int strokeY;
    bool onPalette;
  };
  const Case cases[] = {{"picture", 80, false}, {"palette", 160, true}};
  SwaySession session;
  SwayPaletteDriver driver(session);
  const auto corner = driver.shownAt();
  ASSERT_TRUE(corner);
  const Area palette =
      session.toPixels({corner->first, corner->second, layout::kWidth, layout::kHeight});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyboardOn);
    session.drag({{40, c.strokeY}, {120, c.strokeY}, {200, c.strokeY + 30}});
    if (c.onPalette) {
      session.click(corner->first + layout::tab(0).x, corner->second + layout::tab(0).y);
    }
    session.parkPointer();
    session.pressKeyWith("ctrl", "c");

    std::optional<Pixels> copied;
    const auto differing = [&] {
      return differingPixels(session.grabScreen(), *copied, {palette, session.cursorArea()});
    };
    waitUntil(
        [&] {
          copied = clipboardPicture();
          return copied && differing() == 0;
        },
        5s);
    ASSERT_TRUE(copied) << "no image/png on the clipboard";
    EXPECT_EQ(differing(), 0) << "in a " << copied->width << "x" << copied->height << " picture";
  }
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
