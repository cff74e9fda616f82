/*
 * Tests that a StandInPicture keeps showing the desktop as it read it while the real desktop
 * changes, and that the picture goes away once dismissed. The fixture lays one pattern on the
 * desktop and keeps a second one to switch to. primaryMonitorShows compares the primary monitor's
 * area of the screen with either pattern.
 */
#include "capture/x11/stand_in_picture.h"

#include <gtest/gtest.h>

#include "harness/pixels.h"
#include "x11/x_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// The desktop reads `before` until the test changes it to `after`.
class StandInPictureTest : public ::testing::Test {
 protected:
  // x_ is declared before before_ and after_, so it already exists when their initialisers ask for
  // the screen size.
  StandInPictureTest()
      : before_(makePattern(x_.screenWidth(), x_.screenHeight(), 11)),
        after_(makePattern(x_.screenWidth(), x_.screenHeight(), 12)) {
    x_.setDesktop(before_);
  }

  bool primaryMonitorShows(const Pixels& desktop) {
    const Monitor m = x_.primaryMonitor();
    const Pixels shown = x_.grabArea(m.x, m.y, m.width, m.height);
    for (int y = 0; y < m.height; ++y) {
      for (int column = 0; column < m.width; ++column) {
        // The pattern covers the whole screen, so each monitor pixel is looked up at the monitor's
        // offset.
        if (shown.at(column, y) != desktop.at(m.x + column, m.y + y)) return false;
      }
    }
    return true;
  }

  XSession x_;
  const Pixels before_;
  const Pixels after_;
};

TEST_F(StandInPictureTest, KeepsShowingThePictureItReadUntilDismissed) {
  StandInPicture standIn;
  ASSERT_FALSE(standIn.captureAndShow().pixels.pixels.empty());
  x_.setDesktop(after_);
  EXPECT_TRUE(waitUntil([&] { return primaryMonitorShows(before_); }, 5s))
      << "the desktop changed under the picture";

  standIn.dismiss();
  EXPECT_TRUE(waitUntil([&] { return primaryMonitorShows(after_); }, 5s))
      << "the picture stayed after it was dismissed";
  standIn.dismiss();
}

TEST_F(StandInPictureTest, ShowsNothingOnceDismissedBeforeTheRead) {
  StandInPicture standIn;
  standIn.dismiss();
  EXPECT_FALSE(standIn.captureAndShow().pixels.pixels.empty());
  x_.setDesktop(after_);
  EXPECT_TRUE(primaryMonitorShows(after_));
}

}  // namespace
}  // namespace torvane::e2e
