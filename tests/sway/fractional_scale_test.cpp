#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "canvas/line_raster.h"
#include "harness/palette_layout.h"
#include "harness/torvane_process.h"
#include "sway/sway_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kBrushWidth = 15;

// The outputs these tests run on, one session each (see tests/CMakeLists.txt): scales that Qt 6.4
// draws at the next whole scale and Qt 6.8 at the scale itself, neither pixel for pixel, on
// outputs whose size in logical units is whole.
struct ScaledOutput {
  double scale;
  int width;  // physical pixels
  int height;
};
constexpr ScaledOutput kOutputs[] = {{1.25, 1280, 800}, {1.5, 1536, 864}, {1.75, 1792, 1008}};

bool portalRunning() {
  const char* portal = std::getenv("TORVANE_WAYLAND_PORTAL");
  return !portal || std::string(portal) != "0";
}

namespace layout = palette_layout;

// Where the palette starts: centred on the output, in layout coordinates.
Point centred(const SwaySession& session) {
  return {(session.width() - layout::kWidth) / 2, (session.height() - layout::kHeight) / 2};
}

// The palette panel with its top-left corner at `place`, and the pixels the compositor's filter
// blurs around it as it shrinks the window that Qt 6.4 draws at the next whole scale.
Area paletteAt(const SwaySession& session, Point place) {
  return session.toPixels({place.first, place.second, layout::kWidth, layout::kHeight}).grownBy(2);
}

// What the brush leaves when dragged along `path` over `desktop`: the program's own 15-pixel
// round-capped segments from each point to the next, in black.
Pixels brushStroke(Pixels desktop, const std::vector<Point>& path) {
  std::vector<Span> spans;
  for (std::size_t i = 1; i < path.size(); ++i) {
    appendWideLineSpans(path[i - 1].first, path[i - 1].second, path[i].first, path[i].second,
                        kBrushWidth, desktop.width, desktop.height, spans);
  }
  for (const Span& s : spans) {
    for (int x = s.left; x < s.right; ++x) desktop.data[s.y * desktop.width + x] = 0;
  }
  return desktop;
}

std::string firstDifference(const Pixels& screen, const Pixels& expected,
                            const std::vector<Area>& except) {
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const bool covered = std::any_of(except.begin(), except.end(),
                                       [&](const Area& a) { return a.contains(x, y); });
      if (!covered && screen.at(x, y) != expected.at(x, y)) {
        return describe(x, y, screen.at(x, y), expected.at(x, y)) + " (expected)";
      }
    }
  }
  return "none";
}

struct Start {
  int worst = 0;  // pixels that differed from the desktop in the worst shot
  bool shown = false;
  std::optional<SwayWindow> box;
};

// Watches the program start until it shows full-screen or a message box has the focus. From the
// start on, the screen must show the desktop outside the palette and any message box, never
// another picture.
Start watchTheStart(SwaySession& session, TorvaneProcess& torvane, const Pixels& desktop,
                    const std::vector<Area>& ignored) {
  Start start;
  waitUntil(
      [&] {
        const Pixels screen = session.grabScreen();
        std::vector<Area> covered = ignored;
        for (const SwayWindow& w : session.windowsOf(torvane.pid())) {
          start.shown = start.shown || w.fullscreen;
          if (w.fullscreen) continue;
          const Area frame{w.x, w.y - w.titleBarHeight, w.width, w.height + w.titleBarHeight};
          covered.push_back(session.toPixels(frame.grownBy(2)));
          if (w.focused) start.box = w;
        }
        start.worst = std::max(start.worst, differingPixels(screen, desktop, covered));
        return start.shown || start.box;
      },
      10s);
  return start;
}

class WaylandFractionalScale : public ::testing::TestWithParam<const char*> {};

// Started over a known desktop, the program shows it frozen pixel for pixel, though the toolkit
// cannot; a brush stroke lands on exactly the physical pixels under the pointer's path, which
// passes between whole logical units and arrives taken to 1/256 of a unit (to the nearest by
// sway 1.7, toward zero by sway 1.10); the palette, moved away, leaves the picture exact where it
// was. A capture path whose picture is not the output's pixels (the wlroots portal scales it)
// stops the start and says why.
TEST_P(WaylandFractionalScale, TheFrozenPictureAndAStrokeArePixelExact) {
  SwaySession session;
  const bool known = std::any_of(std::begin(kOutputs), std::end(kOutputs), [&](const auto& o) {
    return o.scale == session.scale() && o.width == session.physicalWidth() &&
           o.height == session.physicalHeight();
  });
  if (!known) GTEST_SKIP() << "needs a session on one of the fractional outputs of kOutputs";
  const std::string capture = GetParam();
  if (capture == "portal" && !portalRunning()) GTEST_SKIP() << "the session runs no portal";
  // A desktop unlike the one the last case left, so that its arrival shows.
  session.setDesktop(
      makePattern(session.physicalWidth(), session.physicalHeight(), capture == "portal" ? 3 : 5));
  const Pixels before = session.grabScreen();
  std::vector<Area> ignored{paletteAt(session, centred(session)), session.cursorArea()};

  TorvaneProcess torvane({{"TORVANE_WAYLAND_CAPTURE", capture}, {"SDL_AUDIODRIVER", "dummy"}});
  const Start start = watchTheStart(session, torvane, before, ignored);
  EXPECT_EQ(start.worst, 0) << "the screen showed another picture than the output's";
  if (start.box && !start.shown) {
    EXPECT_EQ(capture, "portal") << torvane.standardError();
    session.pressKey("Return");
    EXPECT_EQ(torvane.waitForExit(10s), 3);
    EXPECT_NE(torvane.standardError().find("gave a scaled picture"), std::string::npos)
        << torvane.standardError();
    return;
  }
  ASSERT_TRUE(start.shown) << "no full-screen window: " << torvane.standardError();
  // Once the palette shows, the picture is complete.
  ASSERT_TRUE(
      waitUntil([&] { return changedPixels(session.grabScreen(), before, ignored[0]) > 0; }, 5s))
      << "no palette";
  // The real desktop changes underneath; the picture does not.
  session.changeDesktop(makePattern(session.physicalWidth(), session.physicalHeight(), 4));
  SwaySession::pause(300ms);
  EXPECT_EQ(differingPixels(session.grabScreen(), before, ignored), 0);

  // Odd pixels, most between logical units; clear of the palette.
  const std::vector<Point> path{{61, 47}, {140, 47}, {233, 92}, {305, 161}, {307, 250}};
  session.dragOverPixels(path);
  session.parkPointer();
  ignored.back() = session.cursorArea();
  const Pixels expected = brushStroke(before, path);
  int differing = -1;
  waitUntil(
      [&] {
        differing = differingPixels(session.grabScreen(), expected, ignored);
        return differing == 0;
      },
      3s);
  EXPECT_EQ(differing, 0) << "pixels differ from the stroke along the pointer's path, first "
                          << firstDifference(session.grabScreen(), expected, ignored);

  // Dragged by its caption, the palette uncovers the canvas, which shows there pixel for pixel.
  const Point from = centred(session);
  const Point to{from.first + 200, from.second + 150};
  const Point grip{from.first + layout::kCaptionGrip.x, from.second + layout::kCaptionGrip.y};
  std::vector<Point> drag{grip};
  for (int step = 1; step <= 8; ++step) {
    drag.emplace_back(grip.first + (to.first - from.first) * step / 8,
                      grip.second + (to.second - from.second) * step / 8);
  }
  session.drag(drag);
  session.parkPointer();
  ignored = {paletteAt(session, to), session.cursorArea()};
  waitUntil(
      [&] {
        differing = differingPixels(session.grabScreen(), expected, ignored);
        return differing == 0;
      },
      3s);
  EXPECT_EQ(differing, 0) << "pixels differ where the palette was, first "
                          << firstDifference(session.grabScreen(), expected, ignored);
  EXPECT_FALSE(torvane.waitForExit(0ms)) << torvane.standardError();
}

// Runs in a session of its own on 1024 x 768 pixels at 1.5 (see tests/CMakeLists.txt): 682.67 x
// 512 logical units, which sway 1.7 and 1.10 alike cut to 682 x 512, one pixel short of the
// output's width, and keep every window inside. No window reaches the last column, with Qt 6.4
// or 6.8, so the program says so and shows nothing else.
TEST(WaylandUnevenScale, RefusesToStartAndSaysWhy) {
  SwaySession session;
  if (session.scale() != 1.5 || session.physicalWidth() != 1024 ||
      session.physicalHeight() != 768) {
    GTEST_SKIP() << "needs a session on 1024 x 768 pixels at scale 1.5";
  }
  session.setDesktop(makePattern(session.physicalWidth(), session.physicalHeight(), 6));
  const Pixels before = session.grabScreen();
  TorvaneProcess torvane({{"TORVANE_WAYLAND_CAPTURE", "screencopy"}, {"SDL_AUDIODRIVER", "dummy"}});
  const Start start = watchTheStart(session, torvane, before, {session.cursorArea()});
  EXPECT_EQ(start.worst, 0) << "the screen showed another picture than the output's";
  EXPECT_FALSE(start.shown) << "a full-screen window showed";
  ASSERT_TRUE(start.box) << "no message box with the focus: " << torvane.standardError();
  session.pressKey("Return");
  EXPECT_EQ(torvane.waitForExit(10s), 3);
  EXPECT_NE(torvane.standardError().find("no whole number of the compositor's units"),
            std::string::npos)
      << torvane.standardError();
}

INSTANTIATE_TEST_SUITE_P(Capture, WaylandFractionalScale,
                         ::testing::Values("portal", "screencopy"));

}  // namespace
}  // namespace torvane::e2e
