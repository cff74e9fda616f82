#include <gtest/gtest.h>

#include <thread>

#include "gnome/gnome_desktop.h"
#include "harness/palette_layout.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace layout = palette_layout;

// The exit box is modal over the picture, and GNOME 48 dims the picture around it, as it does
// under any application's modal dialog: the picture must stay whole under the dim and come back
// exactly when the box closes.
TEST(GnomePalette, TheExitBoxLeavesThePictureWholeAndEndsTheProgramWithExitCodeZero) {
  GnomeSession session;
  session.storeScreenshotAnswer("yes");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(std::map<std::string, std::string>{{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(desktop.showsFrozenPicture(torvane));

  const Area palette = desktop.palette();
  const auto clickOnPalette = [&](layout::Offset offset) {
    session.click(palette.x + offset.x, palette.y + offset.y);
    std::this_thread::sleep_for(100ms);
  };
  // The tab labels' width follows the fonts installed, so the first tab, which starts where the
  // row does, takes the focus and the arrow keys go on to the last.
  clickOnPalette(layout::tab(0));
  session.pressKey("Right");
  session.pressKey("Right");
  const auto openExitBox = [&] {
    clickOnPalette(layout::toolbarButton(2, layout::kExitButton));
    return desktop.showsDialogOverPicture(10s, palette);
  };

  ASSERT_TRUE(openExitBox()) << torvane.standardError();
  // Escape is Cancel: the program goes on with its picture, undimmed.
  desktop.clickBox();
  session.pressKey("Escape");
  ASSERT_TRUE(desktop.showsFrozenPicture(torvane));

  ASSERT_TRUE(openExitBox()) << torvane.standardError();
  desktop.clickBox();
  // OK by its mnemonic in Qt's GNOME theme, whichever button has the focus: Qt 6.4 gives it to
  // Cancel, Qt 6.8 to OK.
  session.pressKeys({"Alt_L", "o"});
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the exit box";
  EXPECT_EQ(*exitCode, 0) << torvane.standardError();
}

}  // namespace
}  // namespace torvane::e2e
