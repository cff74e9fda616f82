#include <gtest/gtest.h>

#include <stdexcept>

#include "harness/picture_file_pixels.h"
#include "harness/run_command.h"
#include "harness/screen_checks.h"
#include "support/temp_files.h"
#include "x11/palette_boxes.h"

namespace torvane::e2e {
namespace {

using test::readFile;
using test::TempDir;

using namespace std::chrono_literals;
namespace layout = palette_layout;

Area areaOf(const WindowInfo& window) { return {window.x, window.y, window.width, window.height}; }

// A brush stroke (the tool at the start) from the left edge: the picture then differs from the
// desktop frozen at the start, and the click gives the picture the keyboard.
void drawStroke(XSession& x, int y) { x.drag({{40, y}, {120, y}, {200, y + 30}, {280, y + 30}}); }

// Waits until the screen outside the palette shows `picture` pixel for pixel.
::testing::AssertionResult screenShows(XSession& x, X11PaletteDriver& driver,
                                       const Pixels& picture) {
  const Area palette = areaOf(driver.palette());
  if (waitUntil([&] { return differingPixels(x.grabScreen(), picture, {palette}) == 0; }, 3s)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << differingPixels(x.grabScreen(), picture, {palette}) << " pixels differ in a "
         << picture.width << "x" << picture.height << " picture";
}

// A name without an extension takes the chosen type's: bmp, the first, or png.
TEST(SaveAndCopy, TheCameraSavesAPngWhereTheNameEndsInPngAndABmpOtherwise) {
  struct Case {
    const char* typed;
    int fileType;  // 0 bmp, 1 png
    const char* name;
    const char* format;
  };
  const Case cases[] = {{"shot.png", 0, "shot.png", "PNG"},
                        {"SHOT.PNG", 0, "SHOT.PNG", "PNG"},
                        {"shot.bmp", 0, "shot.bmp", "BMP"},
                        {"plain", 0, "plain.bmp", "BMP"},
                        {"typed", 1, "typed.png", "PNG"}};
  XSession x;
  X11PaletteDriver driver(x);
  const TempDir dir;
  drawStroke(x, 80);
  const auto successBox = [&] {
    return x.waitForWindow(
        driver.process().pid(), [](const WindowInfo& w) { return w.title == "成功"; }, 0ms);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    typeSavePath(x, driver, dir.path + "/" + c.typed, c.fileType);
    ASSERT_TRUE(waitForTitled(x, driver, "成功")) << "no success message";
    x.pressKey("Return");
    ASSERT_TRUE(waitUntil([&] { return !successBox(); }, 5s)) << "the message stayed";

    const auto picture = opaquePicturePixels(readFile(dir.path + "/" + c.name), c.format);
    ASSERT_TRUE(picture) << "not an opaque " << c.format << " file";
    EXPECT_TRUE(screenShows(x, driver, *picture));
  }
}

// The clipboard's image/png as the X server hands it to another program; nothing while it has
// none.
std::optional<Pixels> clipboardPicture() {
  try {
    return opaquePicturePixels(
        runCommand({"timeout", "5", "xclip", "-selection", "clipboard", "-t", "image/png", "-o"}),
        "PNG");
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// Each case draws a stroke of its own first, so that a picture left on the clipboard by the case
// before does not pass.
TEST(SaveAndCopy, CtrlCCopiesThePictureWithTheKeyboardOnThePictureOrOnThePalette) {
  struct Case {
    const char* keyboardOn;
    int strokeY;
    bool onPalette;
  };
  const Case cases[] = {{"picture", 80, false}, {"palette", 160, true}};
  XSession x;
  X11PaletteDriver driver(x);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyboardOn);
    drawStroke(x, c.strokeY);
    const WindowInfo palette = driver.palette();
    if (c.onPalette) x.click(palette.x + layout::tab(0).x, palette.y + layout::tab(0).y);
    const Window keyboard = c.onPalette ? palette.id : driver.overlay().id;
    ASSERT_TRUE(waitUntil([&] { return x.inputFocus() == keyboard; }, 3s))
        << "the keyboard is on " << x.inputFocus();

    x.pressKeys({"Control_L", "c"});
    std::optional<Pixels> copied;
    waitUntil(
        [&] {
          copied = clipboardPicture();
          return copied && differingPixels(x.grabScreen(), *copied, {areaOf(palette)}) == 0;
        },
        5s);
    ASSERT_TRUE(copied) << "no image/png on the clipboard";
    EXPECT_TRUE(screenShows(x, driver, *copied));
  }
}

}  // namespace
}  // namespace torvane::e2e
