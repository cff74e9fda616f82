#include <gtest/gtest.h>

#include <thread>

#include "e2e/palette_layout.h"
#include "gnome/gnome_desktop.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace layout = palette_layout;

constexpr unsigned kReturn = 0xff0d;

TEST(GnomePalette, TheExitBoxEndsTheProgramWithExitCodeZero) {
  GnomeSession session;
  session.storeScreenshotAnswer("yes");
  GnomeDesktop desktop(session);
  // Qt's GNOME theme gives the palette GNOME's font, which widens its tabs beyond the layout the
  // tests of every display share; the generic theme keeps them there.
  TorvaneProcess torvane(std::map<std::string, std::string>{{"SDL_AUDIODRIVER", "dummy"},
                                                            {"QT_QPA_PLATFORMTHEME", "generic"}});
  ASSERT_TRUE(desktop.showsFrozenPicture(torvane));

  const Area palette = desktop.palette();
  const auto clickOnPalette = [&](layout::Offset offset) {
    session.click(palette.x + offset.x, palette.y + offset.y);
    std::this_thread::sleep_for(100ms);
  };
  clickOnPalette(layout::tab(2));
  clickOnPalette(layout::toolbarButton(2, layout::kExitButton));
  ASSERT_TRUE(desktop.showsBox(10s, palette)) << torvane.standardError();
  desktop.clickBox();
  session.pressKey(kReturn);
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the exit box";
  EXPECT_EQ(*exitCode, 0) << torvane.standardError();
}

}  // namespace
}  // namespace torvane::e2e
