#include <gtest/gtest.h>

#include <thread>

#include "e2e/palette_layout.h"
#include "gnome/gnome_desktop.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace layout = palette_layout;

constexpr unsigned kReturn = 0xff0d;
constexpr unsigned kRight = 0xff53;
constexpr unsigned kTab = 0xff09;

TEST(GnomePalette, TheExitBoxEndsTheProgramWithExitCodeZero) {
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
  session.pressKey(kRight);
  session.pressKey(kRight);
  clickOnPalette(layout::toolbarButton(2, layout::kExitButton));
  ASSERT_TRUE(desktop.showsBox(10s, palette)) << torvane.standardError();
  desktop.clickBox();
  // Qt's GNOME theme puts Cancel first and gives it the focus, so Return alone would cancel.
  session.pressKey(kTab);
  session.pressKey(kReturn);
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the exit box";
  EXPECT_EQ(*exitCode, 0) << torvane.standardError();
}

}  // namespace
}  // namespace torvane::e2e
