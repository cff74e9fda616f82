/*
 * Checks edge docking of the X11 palette for each edge case, and two related rules. A palette
 * dropped in the middle of the screen stays put wherever the pointer goes. A palette docked at the
 * top hides while the pointer rests on the promotion button.
 */
#include <gtest/gtest.h>

#include "harness/docking_cases.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

class EdgeDocking : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeDocking, SnapsHidesAndComesBackOnTheStrip) {
  XSession x;
  ASSERT_EQ(x.screenWidth(), 1024);
  ASSERT_EQ(x.screenHeight(), 768);
  X11PaletteDriver driver(x);
  expectEdgeDocking(x, driver, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeDocking, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return edgeName(info.param); });

TEST(Docking, APaletteLeftInTheMiddleNeverMoves) {
  XSession x;
  X11PaletteDriver driver(x);
  driver.dragTo(300, 300);
  ASSERT_TRUE(paletteReaches(driver, 300, 300));
  // The pointer visits the palette's far side, a point inside it, the screen's corner and a point
  // near it; the palette stays at 300, 300 after each.
  for (const auto& [px, py] : {std::pair{512, 600}, {310, 310}, {5, 5}, {450, 350}}) {
    x.moveMouse(px, py);
    XSession::pause(250ms);
    EXPECT_TRUE(paletteReaches(driver, 300, 300));
  }
}

TEST(Docking, ADockedPaletteHidesWhileThePointerRestsOnThePromotionButton) {
  XSession x;
  X11PaletteDriver driver(x);
  // Dropped four pixels below the top, it snaps to the top, which the next check waits for at 400,
  // 0.
  driver.dragTo(400, 4);
  ASSERT_TRUE(paletteReaches(driver, 400, 0));
  driver.showPage(2);
  const auto [bx, by] = driver.tabControlPoint(200 + 44, 32 + 16);
  x.moveMouse(bx, by);
  // The top goes negative, so the docked palette has slid up off the screen, although the pointer
  // is over one of its buttons.
  EXPECT_TRUE(paletteReaches(driver, 400, -98));
}

}  // namespace
}  // namespace torvane::e2e
