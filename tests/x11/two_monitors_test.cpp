/*
 * End-to-end checks that, with two monitors and the primary to the right of x 0, the program's
 * overlay, palette, strokes, shots and docking all stay on the primary. The fixture checks the
 * layout before it starts the driver. Each test then drives XSession input and compares grabbed
 * areas with the desktop picture set before the program started, polling wherever results arrive
 * late.
 */
#include <gtest/gtest.h>

#include "tools/tool_catalogue.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

// The display has two monitors side by side and the primary one, R, on the right: every place the
// program uses must be R's, with canvas pixel (0, 0) at R's top-left corner.
class TwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<Monitor> all = x.monitors();
    // Skipping here leaves driver empty, so no program starts on a display of another shape.
    if (all.size() != 2) GTEST_SKIP() << "needs the two-monitor display";
    primary = x.primaryMonitor();
    // At x 0, canvas and screen coordinates would agree by chance and hide a missing offset.
    ASSERT_GT(primary.x, 0) << "the primary monitor must not start at the origin";
    driver.emplace(x, kSilent);
  }

  // Pixels of the screen area that differ from the desktop picture the driver laid down.
  int changedPixels(int left, int top, int width, int height) {
    const Pixels now = x.grabArea(left, top, width, height);
    int changed = 0;
    for (int y = 0; y < height; ++y) {
      for (int x0 = 0; x0 < width; ++x0) {
        changed += now.at(x0, y) != driver->desktop().at(left + x0, top + y);
      }
    }
    return changed;
  }

  // Polls for up to 2 s, since docking and hiding move the palette only some time after the input.
  bool paletteReaches(int left, int top) {
    return waitUntil(
        [&] {
          const WindowInfo p = driver->palette();
          return p.x == left && p.y == top;
        },
        2s);
  }

  XSession x;
  Monitor primary;
  std::optional<X11PaletteDriver> driver;
};

TEST_F(TwoMonitors, TheOverlayCoversThePrimaryWithItsOwnPictureAndTheOtherStaysLive) {
  const WindowInfo& overlay = driver->overlay();
  EXPECT_EQ(overlay.x, primary.x);
  EXPECT_EQ(overlay.y, primary.y);
  EXPECT_EQ(overlay.width, primary.width);
  EXPECT_EQ(overlay.height, primary.height);

  // The left monitor shows whatever the desktop shows now; the primary keeps its photograph.
  const Pixels changed = makePattern(x.screenWidth(), x.screenHeight(), 99);
  x.setDesktop(changed);
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels left = x.grabArea(0, 0, primary.x, primary.height);
        for (int y = 0; y < left.height; y += 7) {
          for (int x0 = 0; x0 < left.width; x0 += 7) {
            if (left.at(x0, y) != changed.at(x0, y)) return false;
          }
        }
        return true;
      },
      3s));
  const WindowInfo palette = driver->palette();
  const Pixels right = x.grabArea(primary.x, primary.y, primary.width, primary.height);
  int wrong = 0;
  for (int y = 0; y < right.height; ++y) {
    for (int x0 = 0; x0 < right.width; ++x0) {
      const int sx = primary.x + x0, sy = primary.y + y;
      const bool onPalette = sx >= palette.x && sx < palette.x + palette.width && sy >= palette.y &&
                             sy < palette.y + palette.height;
      wrong += !onPalette && right.at(x0, y) != driver->desktop().at(sx, sy);
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the primary monitor that are not its own photograph";
}

TEST_F(TwoMonitors, ThePaletteIsCentredOnThePrimary) {
  const WindowInfo palette = driver->palette();
  // For example, a primary 1920 wide at x 1280 and a palette 400 wide give x = 1280 + 760 = 2040.
  EXPECT_EQ(palette.x, primary.x + (primary.width - palette_layout::kWidth) / 2);
  EXPECT_EQ(palette.y, primary.y + (primary.height - palette_layout::kHeight) / 2);
}

TEST_F(TwoMonitors, ABrushDragPaintsUnderThePointer) {
  const int y = primary.y + 100;
  x.drag({{primary.x + 100, y}, {primary.x + 150, y}, {primary.x + 200, y}});
  // The brush is 15 pixels wide and black.
  const auto inked = [&](int dy) {
    return x.grabArea(primary.x + 150, y + dy, 1, 1).at(0, 0) == 0;
  };
  // Rows 6 above and below the line lie inside the 15-pixel brush, while the boxes starting 10
  // rows away must stay untouched.
  EXPECT_TRUE(waitUntil([&] { return inked(-6) && inked(0) && inked(6); }, 3s));
  EXPECT_EQ(changedPixels(primary.x + 140, y - 30, 20, 20), 0);
  EXPECT_EQ(changedPixels(primary.x + 140, y + 10, 20, 20), 0);
  // These are the same offsets without primary.x, which is where the stroke would land if canvas
  // (0, 0) were the screen origin.
  EXPECT_EQ(changedPixels(90, y - 20, 120, 40), 0) << "the stroke went to the other monitor";
}

TEST_F(TwoMonitors, AnAk47BurstLandsAroundThePointer) {
  driver->selectTool(Ak47);
  const int px = primary.x + 200, py = primary.y + 600;
  x.moveMouse(px, py);
  x.pressButton();
  EXPECT_TRUE(waitUntil([&] { return changedPixels(px - 40, py - 40, 100, 100) > 0; }, 3s));
  XSession::pause(300ms);
  x.releaseButton();
  XSession::pause(100ms);
  // A hole's top-left corner lies within 20 pixels of the pointer's hotspot; a hole is 20 wide.
  const int around = changedPixels(px - 20, py - 20, 60, 60);
  EXPECT_GT(around, 0);
  // Holes stay within 40 pixels of py, which is 600 rows down, so the top 300 rows must be
  // untouched.
  EXPECT_EQ(changedPixels(primary.x, primary.y, primary.width, 300), 0) << "holes far away";
  EXPECT_EQ(changedPixels(0, 0, primary.x, primary.height), 0) << "holes on the other monitor";
}

TEST_F(TwoMonitors, ThePaletteDocksAtTheEdgeSharedWithTheOtherMonitorAndHidesThere) {
  const int top = primary.y + 300;
  // Dropped 6 pixels from the shared edge, the palette snaps flush to it.
  driver->dragTo(primary.x + 6, top);
  EXPECT_TRUE(paletteReaches(primary.x, top));

  x.moveMouse(primary.x + 600, primary.y + 600);
  // With the pointer away, the palette slides off until 5 pixels remain on the primary, and the
  // rest must not appear on the left monitor.
  EXPECT_TRUE(paletteReaches(primary.x + 5 - palette_layout::kWidth, top));
  EXPECT_EQ(changedPixels(0, 0, primary.x, primary.height), 0)
      << "the hidden palette shows on the other monitor";

  x.moveMouse(primary.x + 2, top + 50);
  EXPECT_TRUE(paletteReaches(primary.x, top));
}

TEST_F(TwoMonitors, ThePaletteDocksAtTheOuterEdge) {
  const int top = primary.y + 300;
  driver->dragTo(primary.x + primary.width - palette_layout::kWidth - 2, top);
  EXPECT_TRUE(paletteReaches(primary.x + primary.width - palette_layout::kWidth, top));
  x.moveMouse(primary.x + 300, primary.y + 600);
  EXPECT_TRUE(paletteReaches(primary.x + primary.width - 5, top));
}

}  // namespace
}  // namespace torvane::e2e
