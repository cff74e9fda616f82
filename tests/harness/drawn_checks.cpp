/*
 * Waits for drawn results to show and checks a tool's stroke against the desktop under it.
 */
#include "harness/drawn_checks.h"

namespace torvane::e2e {

std::uint32_t blackInk(std::uint32_t) { return 0x000000; }

::testing::AssertionResult eventually(
    DesktopSession& session, const std::function<::testing::AssertionResult(const Pixels&)>& check,
    std::chrono::milliseconds timeout) {
  // The wait's own result is dropped: the verdict always comes from one more grab, so a failure
  // describes the screen as it is now.
  waitUntil([&] { return static_cast<bool>(check(session.grabScreen())); }, timeout);
  return check(session.grabScreen());
}

void expectStroke(DesktopSession& session, const Pixels& desktop, const std::vector<Point>& path,
                  int width, Ink ink) {
  EXPECT_TRUE(eventually(
      session, [&](const Pixels& s) { return strokeFollowsPath(s, desktop, path, width, ink); }));
  const auto [x0, y0] = path[0];
  // For a path starting (150, 500), (250, 500), the band is measured across x = 200 at y = 500;
  // the path needs at least two points.
  const int middle = (x0 + path[1].first) / 2;
  EXPECT_NEAR(bandAcross(session.grabScreen(), desktop, width, ink, middle, y0), width, 1);
}

}  // namespace torvane::e2e
