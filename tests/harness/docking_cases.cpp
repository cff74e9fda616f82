/*
 * Checks palette docking by polling where the driver reports the palette, and walks one edge case
 * through drop, dock, hide and show.
 */
#include "harness/docking_cases.h"

namespace torvane::e2e {

using namespace std::chrono_literals;

::testing::AssertionResult paletteReaches(PaletteDriver& driver, int left, int top) {
  if (waitUntil([&] { return driver.shownAt() == Point{left, top}; }, 2s)) {
    return ::testing::AssertionSuccess();
  }
  // The place is read again after the wait, so the failure names the palette's latest place.
  const std::optional<Point> p = driver.shownAt();
  return ::testing::AssertionFailure()
         << (p ? "palette at " + std::to_string(p->first) + ", " + std::to_string(p->second)
               : std::string("no palette on the screen"));
}

void expectEdgeDocking(DesktopSession& session, PaletteDriver& driver, const EdgeCase& c) {
  driver.dragTo(c.dropLeft, c.dropTop);
  EXPECT_TRUE(paletteReaches(driver, c.dockedLeft, c.dockedTop));

  // The middle of the 1024 x 768 screen is away from every edge, so the docked palette hides.
  session.moveMouse(512, 384);
  EXPECT_TRUE(paletteReaches(driver, c.hiddenLeft, c.hiddenTop));

  session.moveMouse(c.stripX, c.stripY);
  EXPECT_TRUE(paletteReaches(driver, c.dockedLeft, c.dockedTop));
}

}  // namespace torvane::e2e
