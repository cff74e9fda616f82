#include <gtest/gtest.h>

#include "wayland/wayland_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

struct EdgeCase {
  const char* edge;
  int dropLeft, dropTop;      // where the drag leaves the palette
  int dockedLeft, dockedTop;  // after the snap
  int hiddenLeft, hiddenTop;  // after the pointer went away
  int stripX, stripY;         // a point on the visible strip
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.edge; }

class WaylandDocking : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WaylandDocking, SnapsToTheEdgeHidesAndComesBackOnTheStrip) {
  const EdgeCase& c = GetParam();
  WaylandSession session;
  ASSERT_EQ(session.width(), 1024);
  ASSERT_EQ(session.height(), 768);
  WaylandPaletteDriver driver(session);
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

INSTANTIATE_TEST_SUITE_P(
    Edges, WaylandDocking,
    ::testing::Values(EdgeCase{"top", 400, 5, 400, 0, 400, -98, 500, 2},
                      EdgeCase{"left", 6, 300, 0, 300, -337, 300, 2, 350},
                      EdgeCase{"right", 680, 300, 682, 300, 1019, 300, 1021, 350},
                      EdgeCase{"bottom", 400, 660, 400, 665, 400, 763, 500, 765}),
    [](const auto& info) { return std::string(info.param.edge); });

}  // namespace
}  // namespace torvane::e2e
