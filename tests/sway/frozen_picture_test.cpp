#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "harness/palette_layout.h"
#include "harness/torvane_process.h"
#include "sway/sway_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

bool portalRunning() {
  const char* portal = std::getenv("TORVANE_WAYLAND_PORTAL");
  return !portal || std::string(portal) != "0";
}

// The palette panel, centred on the output, in physical pixels.
Area centredPalette(const SwaySession& session) {
  return session.toPixels({(session.width() - palette_layout::kWidth) / 2,
                           (session.height() - palette_layout::kHeight) / 2, palette_layout::kWidth,
                           palette_layout::kHeight});
}

// Starts the program with the capture path `capture` over a desktop the output shows, and checks
// that from the start on the screen only ever shows that desktop outside the palette and the
// cursor: first the real one, then the frozen picture of it, never black or half-drawn.
void expectTheOutputFrozenAsItWas(SwaySession& session, const char* capture) {
  session.setDesktop(makePattern(session.physicalWidth(), session.physicalHeight(), 1));
  const Pixels before = session.grabScreen();
  const std::vector<Area> ignored{centredPalette(session), session.cursorArea()};

  TorvaneProcess torvane({{"TORVANE_WAYLAND_CAPTURE", capture}, {"SDL_AUDIODRIVER", "dummy"}});
  // Shots go on for a while after the window appears, past its first frames.
  int shots = 0, shotsShown = 0, worst = 0;
  bool shown = false;
  std::optional<int> ended;
  waitUntil(
      [&] {
        const int differing = differingPixels(session.grabScreen(), before, ignored);
        worst = std::max(worst, differing);
        ++shots;
        shotsShown += shown;
        if (!shown) {
          const auto windows = session.windowsOf(torvane.pid());
          shown = std::any_of(windows.begin(), windows.end(),
                              [](const SwayWindow& w) { return w.fullscreen; });
          if (!shown) ended = torvane.waitForExit(0ms);
        }
        return shotsShown >= 8 || ended;
      },
      10s);
  ASSERT_TRUE(shown) << (ended ? "ended with exit code " + std::to_string(*ended) : "no window")
                     << " instead of showing full-screen: " << torvane.standardError();
  EXPECT_EQ(worst, 0) << "a shot of " << shots << " differed from the output before the start";

  // The real desktop changes underneath; the picture does not.
  session.changeDesktop(makePattern(session.physicalWidth(), session.physicalHeight(), 2));
  SwaySession::pause(300ms);
  EXPECT_EQ(differingPixels(session.grabScreen(), before, ignored), 0);
  EXPECT_FALSE(torvane.waitForExit(0ms)) << torvane.standardError();
}

class WaylandFrozenPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandFrozenPicture, EqualsTheOutputBeforeTheStartPixelForPixel) {
  if (std::string(GetParam()) == "portal" && !portalRunning()) {
    GTEST_SKIP() << "the session runs no portal";
  }
  SwaySession session;
  expectTheOutputFrozenAsItWas(session, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Capture, WaylandFrozenPicture, ::testing::Values("portal", "screencopy"));

// Runs in a session of its own at output scale 2 (see tests/CMakeLists.txt).
class WaylandScaleTwo : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandScaleTwo, OneCanvasPixelIsOnePhysicalPixel) {
  SwaySession session;
  if (session.scale() != 2) GTEST_SKIP() << "needs a session at scale 2: with-wayland.sh --scale 2";
  if (std::string(GetParam()) == "portal" && !portalRunning()) {
    GTEST_SKIP() << "the session runs no portal";
  }
  expectTheOutputFrozenAsItWas(session, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Capture, WaylandScaleTwo, ::testing::Values("portal", "screencopy"));

}  // namespace
}  // namespace torvane::e2e
