/*
 * Drives the program through its palette in a sway session and checks the screen. A brush drag
 * must leave a 15-pixel black stroke along its path. A stamp or laser click must leave one of the
 * expected pictures in a square centred on the click, with nothing changed around it.
 */
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "harness/drawn_checks.h"
#include "sway/sway_palette_driver.h"
#include "tools/tool_catalogue.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

TEST(WaylandDrawing, ABrushDragPaintsTheRoundCappedFifteenPixelStroke) {
  SwaySession session;
  SwayPaletteDriver driver(session, kSilent);
  const Pixels& desktop = driver.desktop();
  const std::vector<Point> path{{60, 60}, {140, 60}, {220, 60}, {260, 100}, {300, 140}};

  driver.selectTool(Brush);
  session.drag(path);
  session.parkPointer();
  expectStroke(session, desktop, path, 15, blackInk);
}

struct MarkCase {
  const char* name;
  int tool;
  Point press;
  int size;                           // of the square the mark fills, centred on the press
  std::vector<RasterImage> pictures;  // the mark is one of these
};

class WaylandMark : public ::testing::TestWithParam<int> {};

// A tool chosen on the palette marks the canvas where it is clicked, and nowhere else.
TEST_P(WaylandMark, AToolChosenOnThePaletteMarksThePlaceClicked) {
  const MarkCase cases[] = {
      {"stamp",
       Stamp,
       {800, 230},
       50,
       {embeddedPicture(kStampNoEntry), embeddedPicture(kStampSmiley), embeddedPicture(kStampSkull),
        embeddedPicture(kStampFlower)}},
      {"laser", Laser, {800, 600}, 100, {embeddedPicture(kScorchHole)}},
  };
  // GetParam indexes this array, so the values 0 and 1 and their names at instantiation must keep
  // the order stamp, laser.
  const MarkCase& c = cases[GetParam()];
  SCOPED_TRACE(c.name);
  SwaySession session;
  SwayPaletteDriver driver(session, kSilent);
  const Pixels& desktop = driver.desktop();
  // The corner is the press less half the size. For the stamp, 800 - 25 and 230 - 25 give a
  // 50-pixel square at 775, 205.
  const Area square{c.press.first - c.size / 2, c.press.second - c.size / 2, c.size, c.size};

  driver.selectTool(c.tool);
  session.click(c.press.first, c.press.second);
  session.parkPointer();
  EXPECT_TRUE(eventually(session, [&](const Pixels& s) {
    return showsOneOf(s, desktop, c.pictures, square.x, square.y);
  }));
  // Counts changes in the 20-pixel band grown around the square, the square itself left out, so
  // the mark may not spill past it.
  EXPECT_EQ(changedPixels(session.grabScreen(), desktop, square.grownBy(20), square), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, WaylandMark, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Stamp" : "Laser"; });

}  // namespace
}  // namespace torvane::e2e
