/*
 * Drives the palette against each screen edge on a 1024x768 X session: a drop near an edge must
 * snap to the docked place, hide once the pointer leaves for the screen centre, and come back when
 * the pointer reaches the strip. Further cases check that a palette dropped mid-screen stays put
 * and that a palette docked at the top hides under the pointer's rest on the promotion button.
 */
#include <gtest/gtest.h>

#include "e2e/docking_cases.h"
#include "e2e/palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// Polls for up to two seconds, because the window manager applies moves after the program asks for
// them.
bool paletteReaches(PaletteDriver& driver, int left, int top) {
  return waitUntil(
      [&] {
        const WindowInfo p = driver.palette();
        return p.x == left && p.y == top;
      },
      2s);
}

// Failure text giving the palette's current place, so that a missed position shows where it
// actually went.
std::string where(PaletteDriver& driver) {
  const WindowInfo p = driver.palette();
  return "palette at " + std::to_string(p.x) + ", " + std::to_string(p.y);
}

class EdgeDocking : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeDocking, SnapsHidesAndComesBackOnTheStrip) {
  const EdgeCase& c = GetParam();
  XSession x;
  // The coordinates in kEdgeCases are written for this screen size, so any other size stops the
  // test before they are misread.
  ASSERT_EQ(x.screenWidth(), 1024);
  ASSERT_EQ(x.screenHeight(), 768);
  PaletteDriver driver(x);

  driver.dragTo(c.dropLeft, c.dropTop);
  EXPECT_TRUE(paletteReaches(driver, c.dockedLeft, c.dockedTop)) << where(driver);

  // The screen centre lies away from every edge, so a docked palette must hide.
  x.moveMouse(512, 384);
  EXPECT_TRUE(paletteReaches(driver, c.hiddenLeft, c.hiddenTop)) << where(driver);

  x.moveMouse(c.stripX, c.stripY);
  EXPECT_TRUE(paletteReaches(driver, c.dockedLeft, c.dockedTop)) << where(driver);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeDocking, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return edgeName(info.param); });

TEST(Docking, APaletteLeftInTheMiddleNeverMoves) {
  XSession x;
  PaletteDriver driver(x);
  driver.dragTo(300, 300);
  ASSERT_TRUE(paletteReaches(driver, 300, 300)) << where(driver);
  // A point beside the palette, a corner and two open points; the pause lets any hide begin before
  // the position is checked.
  for (const auto& [px, py] : {std::pair{512, 600}, {310, 310}, {5, 5}, {450, 350}}) {
    x.moveMouse(px, py);
    XSession::pause(250ms);
    EXPECT_TRUE(paletteReaches(driver, 300, 300)) << where(driver);
  }
}

TEST(Docking, ADockedPaletteHidesWhileThePointerRestsOnThePromotionButton) {
  XSession x;
  PaletteDriver driver(x);
  // Dropped four pixels below the top edge, it snaps to y = 0.
  driver.dragTo(400, 4);
  ASSERT_TRUE(paletteReaches(driver, 400, 0)) << where(driver);
  driver.showPage(2);
  const auto [bx, by] = driver.tabControlPoint(200 + 44, 32 + 16);
  x.moveMouse(bx, by);
  EXPECT_TRUE(paletteReaches(driver, 400, -98)) << where(driver);
}

}  // namespace
}  // namespace torvane::e2e
