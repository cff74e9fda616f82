/*
 * Drives the running program through the X11 palette with real pointer input and checks what each
 * tool leaves on the frozen desktop picture. The first test draws three freehand strokes, types
 * text, stamps and fires the laser. It then washes everything with the bucket, so its blocks
 * depend on running in that order: the bucket step needs the earlier marks. The second test holds
 * the Ak47 tool still to count its shots and bound where holes land, then checks that releasing
 * over the palette stops the spray. Both compare grabbed screens with the driver's desktop picture
 * pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "assets/assets.h"
#include "harness/drawn_checks.h"
#include "tools/tool_catalogue.h"
#include "x11/palette_boxes.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// Passed to the program so that SDL uses its dummy audio driver and the tools' sounds play
// nowhere.
const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

// Screen pixels are 0xRRGGBB.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x0000FF;

Area areaOf(const WindowInfo& w) { return {w.x, w.y, w.width, w.height}; }

// The highlighter's expected ink keeps the desktop's red and green and sets blue to full: 0x123456
// becomes 0x1234FF.
std::uint32_t blueMerged(std::uint32_t desktop) { return desktop | kBlue; }

struct FreehandCase {
  const char* name;
  int tool;  // a freehand tool: its stroke is as wide as its pen
  // Maps a desktop pixel to the colour the stroke should leave on it.
  std::uint32_t (*ink)(std::uint32_t desktop);
  std::vector<Point> path;  // starts with a horizontal segment, where the band is measured
};

TEST(Gestures, DrawingToolsMarkTheirPlacesAndTheBucketWashesThemAway) {
  XSession x;
  ASSERT_EQ(x.screenWidth(), 1024);
  ASSERT_EQ(x.screenHeight(), 768);
  X11PaletteDriver driver(x, kSilent);
  const Pixels& desktop = driver.desktop();
  const Area palette = areaOf(driver.palette());

  // Each mark goes to its own part of the canvas, clear of the palette in the middle.
  const FreehandCase freehand[] = {
      {"brush", Brush, blackInk, {{60, 60}, {140, 60}, {220, 60}, {260, 100}, {300, 140}}},
      {"highlighter", Highlighter, blueMerged, {{60, 220}, {180, 220}, {240, 250}, {300, 280}}},
      {"paint roller", PaintCan, blackInk, {{60, 580}, {170, 580}, {230, 610}, {290, 640}}},
  };

  for (const FreehandCase& c : freehand) {
    SCOPED_TRACE(c.name);
    // The expected band width comes from the tool catalogue's pen for that tool, so the check
    // follows any change to the pen.
    const int width = findTool(c.tool)->pen->width;
    driver.selectTool(c.tool);
    x.drag(c.path);
    expectStroke(x, desktop, c.path, width, c.ink);
  }

  {
    SCOPED_TRACE("text");
    constexpr Point kPress{740, 60};
    driver.selectTool(TextPen);
    x.click(kPress.first, kPress.second);
    ASSERT_NO_FATAL_FAILURE(answerDialog(x, driver.process().pid(), "输入文本", "Hello"));

    // Ink to the right of and below the press point, none above or left of it.
    const Area around{kPress.first - 40, kPress.second - 40, 300, 110};
    ASSERT_TRUE(waitUntil([&] { return changedPixels(x.grabScreen(), desktop, around) > 0; }, 3s))
        << "no text appeared";
    const Pixels screen = x.grabScreen();
    // The text's ink bounds start inverted at the largest int, so the first changed pixel sets
    // them; right and bottom hold the last inked column and row, inclusive.
    Area ink{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
    int right = 0, bottom = 0, inked = 0;
    for (int y = around.y; y < around.y + around.height; ++y) {
      for (int px = around.x; px < around.x + around.width; ++px) {
        if (screen.at(px, y) == desktop.at(px, y)) continue;
        ++inked;
        ink.x = std::min(ink.x, px);
        ink.y = std::min(ink.y, y);
        right = std::max(right, px);
        bottom = std::max(bottom, y);
      }
    }
    // More than 40 changed pixels rules out a stray dot. The ink must start within 6 pixels right
    // and 15 pixels below the press. It must also end within 150 pixels across and 40 down, which
    // fits one short line.
    EXPECT_GT(inked, 40);
    EXPECT_GE(ink.x, kPress.first);
    EXPECT_LE(ink.x, kPress.first + 6);
    EXPECT_GE(ink.y, kPress.second);
    EXPECT_LE(ink.y, kPress.second + 15);
    EXPECT_LT(right, kPress.first + 150) << "one short line of text";
    EXPECT_LT(bottom, kPress.second + 40);
  }

  {
    SCOPED_TRACE("stamp");
    constexpr Point kPress{800, 230};
    const Area square{kPress.first - 25, kPress.second - 25, 50, 50};
    // Any one of the four embedded stamp pictures may appear at the square's corner, so the check
    // accepts whichever was drawn.
    const std::vector<RasterImage> stamps{
        embeddedPicture(kStampNoEntry), embeddedPicture(kStampSmiley), embeddedPicture(kStampSkull),
        embeddedPicture(kStampFlower)};
    driver.selectTool(Stamp);
    x.click(kPress.first, kPress.second);
    EXPECT_TRUE(eventually(
        x, [&](const Pixels& s) { return showsOneOf(s, desktop, stamps, square.x, square.y); }));
    const Pixels screen = x.grabScreen();
    const int marked = changedPixels(screen, desktop, square);
    EXPECT_GT(marked, 0);
    // Fewer changed pixels than the whole 50 by 50 square means the stamp's transparent parts
    // leave the desktop visible. The ring 20 pixels wide around the square must be untouched.
    EXPECT_LT(marked, square.width * square.height) << "the background shows through";
    EXPECT_EQ(changedPixels(screen, desktop, square.grownBy(20), square), 0);
  }

  {
    SCOPED_TRACE("laser");
    constexpr Point kPress{800, 600};
    const Area square{kPress.first - 50, kPress.second - 50, 100, 100};
    const RasterImage scorch = embeddedPicture(kScorchHole);
    driver.selectTool(Laser);
    x.click(kPress.first, kPress.second);
    EXPECT_TRUE(eventually(
        x, [&](const Pixels& s) { return showsPicture(s, desktop, scorch, square.x, square.y); }));
    const Pixels screen = x.grabScreen();
    // The pixel under the press must be pure black, the scorch hole's centre.
    EXPECT_EQ(screen.at(kPress.first, kPress.second), kBlack);
    EXPECT_EQ(changedPixels(screen, desktop, square.grownBy(20), square), 0);
  }

  {
    SCOPED_TRACE("bucket");
    const Area screenArea{0, 0, x.screenWidth(), x.screenHeight()};
    // The bucket has something to wash only if the earlier marks are still outside the palette;
    // without them this step would pass trivially.
    ASSERT_GT(changedPixels(x.grabScreen(), desktop, screenArea, palette), 0);
    driver.selectTool(Bucket);
    // The bucket is clicked at a spot none of the earlier marks covers, yet every mark outside the
    // palette must go back to the desktop.
    x.click(900, 700);
    EXPECT_TRUE(waitUntil(
        [&] { return changedPixels(x.grabScreen(), desktop, screenArea, palette) == 0; }, 3s))
        << changedPixels(x.grabScreen(), desktop, screenArea, palette)
        << " pixels still differ from the desktop";
  }
}

TEST(Gestures, Ak47SpraysAroundThePointerWhileHeldAndStopsAtAReleaseOverThePalette) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  const Pixels& desktop = driver.desktop();
  driver.selectTool(Ak47);

  {
    SCOPED_TRACE("held still for a second");
    constexpr Point kAim{180, 180};
    // A 20 x 20 hole whose top-left corner lies up to 20 pixels either way of the pointer.
    const Area reach{kAim.first - 20, kAim.second - 20, 60, 60};
    const Area watched = reach.grownBy(20);
    x.moveMouse(kAim.first, kAim.second);
    Pixels last = x.grabArea(watched.x, watched.y, watched.width, watched.height);

    // Every shot changes the watched area once; a new hole almost never falls wholly on black.
    int shots = 0;
    // Counts a shot each time the watched area's pixels differ from the last grab, polling every 2
    // ms until the span ends.
    const auto poll = [&](std::chrono::milliseconds span) {
      const auto end = std::chrono::steady_clock::now() + span;
      while (std::chrono::steady_clock::now() < end) {
        Pixels now = x.grabArea(watched.x, watched.y, watched.width, watched.height);
        if (now.data != last.data) {
          ++shots;
          last = std::move(now);
        }
        XSession::pause(2ms);
      }
    };
    const auto pressed = std::chrono::steady_clock::now();
    x.pressButton();
    // The hold lasts one second measured from before the press, so the time the press itself takes
    // is subtracted from the polling span.
    poll(std::chrono::duration_cast<std::chrono::milliseconds>(
        1000ms - (std::chrono::steady_clock::now() - pressed)));
    x.releaseButton();
    poll(150ms);  // the last shot's repaint may trail the release
    // Ten to eighteen changes in about a second bounds the fire rate from both sides.
    EXPECT_GE(shots, 10);
    EXPECT_LE(shots, 18);

    const Pixels screen = x.grabScreen();
    EXPECT_GT(changedPixels(screen, desktop, reach), 0);
    EXPECT_EQ(changedPixels(screen, desktop, watched, reach), 0) << "a hole beyond the spread";
    // Every changed pixel inside the reach must be black, so the holes are the only thing drawn.
    for (int y = reach.y; y < reach.y + reach.height; ++y) {
      for (int px = reach.x; px < reach.x + reach.width; ++px) {
        if (screen.at(px, y) != desktop.at(px, y)) {
          ASSERT_EQ(screen.at(px, y), kBlack)
              << describe(px, y, screen.at(px, y), desktop.at(px, y));
        }
      }
    }
  }

  {
    SCOPED_TRACE("released over the palette");
    constexpr Point kAim{850, 180};
    const Area near{kAim.first - 40, kAim.second - 40, 100, 100};
    const WindowInfo p = driver.palette();
    const Area palette = areaOf(p);
    x.moveMouse(kAim.first, kAim.second);
    x.pressButton();
    // At least one shot must land before the pointer leaves the canvas; otherwise the later
    // silence would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return changedPixels(x.grabScreen(), desktop, near) > 0; }, 2s))
        << "no shot before leaving the canvas";
    // Onto the caption, a place with no control, and let go there.
    x.moveMouse(p.x + p.width / 2, p.y + 10);
    x.releaseButton();
    // Back on the canvas, where any further shot would show.
    x.moveMouse(850, 620);
    // A grab taken after the release is the baseline; any pixel outside the palette that changes
    // in the next half second would be a shot fired after the release.
    const Area screenArea{0, 0, x.screenWidth(), x.screenHeight()};
    const Pixels before = x.grabScreen();
    XSession::pause(500ms);
    EXPECT_EQ(changedPixels(x.grabScreen(), before, screenArea, palette), 0)
        << "the spray went on after the release";
  }
}

}  // namespace
}  // namespace torvane::e2e
