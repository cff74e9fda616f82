/*
 * Checks captureRootArea and capturePrimaryMonitor against a known pattern that XSession lays on
 * the desktop. Each AreaCase builds its rectangle from the screen size, and the first test
 * compares every captured pixel with the pattern. The other tests cover an area reaching past the
 * root and the single-monitor case.
 */
#include "capture/x11/root_capture.h"

#include <gtest/gtest.h>

#include "harness/pixels.h"
#include "x11/x_session.h"

namespace torvane::e2e {
namespace {

struct AreaCase {
  const char* name;
  Rect (*area)(int screenWidth, int screenHeight);
};

// The read goes out in strips of whole rows; these areas end inside a strip, start off the
// origin and hold a single row.
const AreaCase kAreas[] = {
    {"WholeScreen",
     [](int w, int h) {
       return Rect{0, 0, w, h};
     }},
    {"OffsetWithAShortLastStrip",
     [](int w, int h) {
       // This area ends 13 columns short of the right edge and 8 rows short of the bottom.
       return Rect{7, 3, w - 20, h - 11};
     }},
    {"OneRow",
     [](int w, int) {
       return Rect{0, 5, w, 1};
     }},
    {"OneColumn",
     [](int, int h) {
       return Rect{9, 0, 1, h};
     }},
};

TEST(RootCapture, ReadsEachAreaPixelForPixelAsOpaquePixels) {
  XSession x;
  const Pixels desktop = makePattern(x.screenWidth(), x.screenHeight(), 7);
  x.setDesktop(desktop);
  for (const AreaCase& c : kAreas) {
    SCOPED_TRACE(c.name);
    const Rect area = c.area(x.screenWidth(), x.screenHeight());
    const RootCapture shot = captureRootArea(area);
    ASSERT_EQ(shot.pixels.width, area.width);
    ASSERT_EQ(shot.pixels.height, area.height);
    int differing = 0;
    for (int y = 0; y < area.height; ++y) {
      for (int x0 = 0; x0 < area.width; ++x0) {
        // Captured pixels carry an opaque alpha byte while the pattern holds 0xRRGGBB, so the
        // expected value ORs in 0xFF000000.
        differing += shot.pixels.at(x0, y) != (0xFF000000u | desktop.at(area.x + x0, area.y + y));
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(RootCapture, AnAreaBeyondTheRootGivesNoPixels) {
  XSession x;
  // The area starts 10 px left of the right edge and is 20 px wide, so it reaches 10 px past the
  // root.
  EXPECT_TRUE(captureRootArea({x.screenWidth() - 10, 0, 20, 10}).pixels.pixels.empty());
}

TEST(RootCapture, ThePrimaryMonitorIsTheWholeScreenWhenItIsTheOnlyOne) {
  XSession x;
  if (x.monitors().size() != 1) GTEST_SKIP() << "needs a display of one monitor";
  const RootCapture shot = capturePrimaryMonitor();
  EXPECT_EQ(shot.area.width, x.screenWidth());
  EXPECT_EQ(shot.area.height, x.screenHeight());
  EXPECT_EQ(shot.pixels.pixels.size(),
            static_cast<std::size_t>(x.screenWidth()) * x.screenHeight());
}

}  // namespace
}  // namespace torvane::e2e
