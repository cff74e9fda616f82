/*
 * Drags the Wayland palette to each edge case's drop point, then checks that it settles at the
 * docked place, slides to the hidden place once the pointer goes to the screen's centre, and
 * returns to the docked place when the pointer touches the strip. Every check polls the on-screen
 * palette position.
 */
#include <gtest/gtest.h>

#include "e2e/docking_cases.h"
#include "wayland/wayland_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

class WaylandDocking : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WaylandDocking, SnapsToTheEdgeHidesAndComesBackOnTheStrip) {
  const EdgeCase& c = GetParam();
  WaylandSession session;
  ASSERT_EQ(session.width(), 1024);
  ASSERT_EQ(session.height(), 768);
  WaylandPaletteDriver driver(session);
  // Polls for up to two seconds because the palette moves after the input, not at once; a failed
  // check prints where it actually is, or that none of it is visible.
  const auto reaches = [&](int left, int top) {
    return waitUntil([&] { return driver.locatePalette() == Point{left, top}; }, 2s);
  };
  const auto where = [&] {
    const auto p = driver.locatePalette();
    return p ? "palette at " + std::to_string(p->first) + ", " + std::to_string(p->second)
             : std::string("no palette on the screen");
  };

  driver.dragTo(c.dropLeft, c.dropTop);
  EXPECT_TRUE(reaches(c.dockedLeft, c.dockedTop)) << where();

  session.moveMouse(512, 384);
  EXPECT_TRUE(reaches(c.hiddenLeft, c.hiddenTop)) << where();

  session.moveMouse(c.stripX, c.stripY);
  EXPECT_TRUE(reaches(c.dockedLeft, c.dockedTop)) << where();
}

INSTANTIATE_TEST_SUITE_P(Edges, WaylandDocking, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return edgeName(info.param); });

}  // namespace
}  // namespace torvane::e2e
