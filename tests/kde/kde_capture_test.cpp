#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/drawn_checks.h"
#include "harness/palette_layout.h"
#include "kde/kde_program.h"
#include "kde/kde_screen_test.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace layout = palette_layout;

const Point kRest{120, 90};

std::string describeArea(const std::optional<Area>& a) {
  if (!a) return "nowhere";
  return std::to_string(a->width) + "x" + std::to_string(a->height) + " at " +
         std::to_string(a->x) + "," + std::to_string(a->y);
}

bool inside(const Area& inner, const Area& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Shots for a while after the palette showed: the screen outside the palette must differ from the
// desktop before the start only inside `allowed` (where the picture holds a frozen pointer), and
// never change underneath.
::testing::AssertionResult frozenAsItWas(KdeSession& session, KdeProgram& program,
                                         const std::optional<Area>& allowed) {
  for (int shot = 0; shot < 6; ++shot) {
    const std::optional<Area> differing =
        differingArea(session.grabScreen(), program.desktop(), {program.palette()});
    if (differing && !(allowed && inside(*differing, *allowed))) {
      return ::testing::AssertionFailure()
             << "shot " << shot << " differs from the desktop " << describeArea(differing)
             << "; the pointer rested " << describeArea(program.pointerAtStart());
    }
    KdeSession::pause(100ms);
  }
  if (auto ended = program.process().waitForExit(0ms)) {
    return ::testing::AssertionFailure() << "ended with " << *ended;
  }
  return ::testing::AssertionSuccess();
}

using KdeFrozenPicture = KdeScreenTest;
using KdeTwoOutputs = KdeScreenTest;
using KdeDrawing = KdeScreenTest;
using KdePalette = KdeScreenTest;

// KWin's own screenshot leaves the pointer out.
TEST_F(KdeFrozenPicture, ThroughKWinsScreenshotEqualsTheScreenWithoutThePointer) {
  KdeSession session;
  KdeProgram program(session, kRest, Capture::AsChosen);
  ASSERT_FALSE(program.pointerAtStart().width == 0) << "KWin drew no pointer to leave out";
  EXPECT_TRUE(frozenAsItWas(session, program, std::nullopt));
}

// KDE's portal draws the pointer into its picture: that rectangle is the only other difference.
TEST_F(KdeFrozenPicture, ThroughThePortalDiffersOnlyByThePointer) {
  KdeSession session;
  KdeProgram program(session, kRest, Capture::Portal);
  EXPECT_TRUE(frozenAsItWas(session, program, program.pointerAtStart()));
}

// Runs in a session of its own with two outputs (see tests/CMakeLists.txt): KWin's screenshot of
// the output the program covers, asked for by its name.
TEST_F(KdeTwoOutputs, OnlyTheFirstOutputIsFrozenAndWithoutThePointer) {
  const char* outputs = std::getenv("TORVANE_KDE_OUTPUTS");
  if (!outputs || std::string(outputs) != "2") {
    GTEST_SKIP() << "needs two outputs: with-kde.sh --outputs 2";
  }
  KdeSession session;
  KdeProgram program(session, kRest, Capture::AsChosen);
  EXPECT_TRUE(frozenAsItWas(session, program, std::nullopt));
  // The second output keeps what it showed: KWin's bare black, with nothing of ours on it.
  const Pixels all = session.grabWorkspace();
  ASSERT_EQ(all.width, 2 * session.width());
  int drawn = 0;
  for (int y = 0; y < all.height; ++y) {
    for (int x = session.width(); x < all.width; ++x) drawn += all.at(x, y) != 0;
  }
  EXPECT_EQ(drawn, 0);
}

TEST_F(KdeDrawing, ABrushDragPaintsTheRoundCappedFifteenPixelStroke) {
  KdeSession session;
  KdeProgram program(session, kRest, Capture::AsChosen);
  const std::vector<Point> path{{60, 200}, {140, 200}, {220, 200}, {260, 240}, {300, 280}};

  // The brush is the tool at the start.
  session.drag(path);
  session.moveMouse(kRest.first, kRest.second);
  expectStroke(session, program.desktop(), path, 15, blackInk);
}

TEST_F(KdePalette, TheExitBoxEndsTheProgramWithExitCodeZero) {
  KdeSession session;
  KdeProgram program(session, kRest, Capture::AsChosen);
  const Point page = program.at(layout::tab(2));
  session.click(page.first, page.second);
  const Point exit = program.at(layout::toolbarButton(2, layout::kExitButton));
  session.click(exit.first, exit.second);
  // The box shows above the picture, outside the palette, and KWin gives it the keyboard.
  const Area exitArea{exit.first - 30, exit.second - 30, 60, 60};
  ASSERT_TRUE(waitUntil(
      [&] {
        return differingArea(session.grabScreen(), program.desktop(), {program.palette(), exitArea})
            .has_value();
      },
      10s))
      << "no exit box";
  // Return confirms; it is pressed again should the box not have had the keyboard yet.
  std::optional<int> exitCode;
  for (int press = 0; press < 10 && !exitCode; ++press) {
    session.pressKey("Return");
    exitCode = program.process().waitForExit(1s);
  }
  ASSERT_TRUE(exitCode) << "still running after the exit box";
  EXPECT_EQ(*exitCode, 0) << program.process().standardError();
}

}  // namespace
}  // namespace torvane::e2e
