/*
 * Runs expectEdgeDocking once for each entry of kEdgeCases in a sway session whose output must be
 * 1024 by 768. Each case is named by edgeName.
 */
#include <gtest/gtest.h>

#include "harness/docking_cases.h"
#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

class WaylandDocking : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WaylandDocking, SnapsToTheEdgeHidesAndComesBackOnTheStrip) {
  SwaySession session;
  ASSERT_EQ(session.width(), 1024);
  ASSERT_EQ(session.height(), 768);
  SwayPaletteDriver driver(session);
  expectEdgeDocking(session, driver, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edges, WaylandDocking, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return edgeName(info.param); });

}  // namespace
}  // namespace torvane::e2e
