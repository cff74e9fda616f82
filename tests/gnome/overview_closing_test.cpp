#include <gtest/gtest.h>

#include "gnome/gnome_desktop.h"

namespace torvane::e2e {
namespace {

// A user starts the program from the shell's overview: Super, its name, Return. The overview
// closes with an animation as the program starts, and the picture must hold the desktop as it is
// once the overview has gone, not a frame of the animation.
TEST(GnomeOverview, ClosingAsTheProgramStartsItIsNotInThePicture) {
  GnomeSession session;
  session.storeScreenshotAnswer("yes");
  GnomeDesktop desktop(session);
  session.openOverview();

  session.pressKey("Escape");
  TorvaneProcess torvane(std::map<std::string, std::string>{{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_TRUE(desktop.showsFrozenPicture(torvane));
}

}  // namespace
}  // namespace torvane::e2e
