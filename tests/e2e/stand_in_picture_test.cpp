/*
 * Checks against a live X session that StandInPicture, once it has read the screen, keeps showing
 * that picture on the primary monitor while the desktop behind it changes, and shows it no longer
 * after dismiss. primaryMonitorShows grabs the primary monitor and compares it pixel by pixel with
 * the matching region of the expected full-screen desktop.
 */
#include "platform/x11/stand_in_picture.h"

#include <gtest/gtest.h>

#include "e2e/pixels.h"
#include "e2e/x_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// The grab is in monitor coordinates, so each pixel is matched against the desktop offset by the
// monitor's origin; e.g. a monitor at x 1920 compares its column 0 with desktop column 1920.
bool primaryMonitorShows(XSession& x, const Pixels& desktop) {
  const Monitor m = x.primaryMonitor();
  const Pixels shown = x.grabArea(m.x, m.y, m.width, m.height);
  for (int y = 0; y < m.height; ++y) {
    for (int column = 0; column < m.width; ++column) {
      if (shown.at(column, y) != desktop.at(m.x + column, m.y + y)) return false;
    }
  }
  return true;
}

TEST(StandInPicture, KeepsShowingThePictureItReadUntilDismissed) {
  XSession x;
  const Pixels before = makePattern(x.screenWidth(), x.screenHeight(), 11);
  const Pixels after = makePattern(x.screenWidth(), x.screenHeight(), 12);
  x.setDesktop(before);

  StandInPicture standIn;
  const RootCapture shot = standIn.captureAndShow();
  ASSERT_FALSE(shot.pixels.pixels.empty());
  x.setDesktop(after);
  EXPECT_TRUE(waitUntil([&] { return primaryMonitorShows(x, before); }, 5s))
      << "the desktop changed under the picture";

  standIn.dismiss();
  EXPECT_TRUE(waitUntil([&] { return primaryMonitorShows(x, after); }, 5s))
      << "the picture stayed after it was dismissed";
  // A second dismiss, after the picture is already gone, is also exercised.
  standIn.dismiss();
}

TEST(StandInPicture, ShowsNothingOnceDismissedBeforeTheRead) {
  XSession x;
  const Pixels before = makePattern(x.screenWidth(), x.screenHeight(), 13);
  const Pixels after = makePattern(x.screenWidth(), x.screenHeight(), 14);
  x.setDesktop(before);

  StandInPicture standIn;
  standIn.dismiss();
  // Dismissed before the read, the capture still returns pixels but shows nothing, so the new
  // desktop is checked at once without waiting.
  EXPECT_FALSE(standIn.captureAndShow().pixels.pixels.empty());
  x.setDesktop(after);
  EXPECT_TRUE(primaryMonitorShows(x, after));
}

}  // namespace
}  // namespace torvane::e2e
