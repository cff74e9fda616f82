/*
 * Drives keyboard undo and redo through a desktop session and a palette driver, and judges each
 * step by screen grabs compared pixel for pixel with the palette's area left out. Each gesture
 * case selects a tool, grabs the screen, performs its act, and waits in settledAfter for the
 * screen to change and then hold still. It then undoes and redoes, with comesToShow polling until
 * the screen matches. The pointer is parked on the palette before every grab, so a drawn pointer
 * falls inside the excluded area. The cases share one picture in order, so each starts from the
 * screen the previous one left redone.
 */
#include "harness/undo_cases.h"

#include <functional>
#include <string>
#include <vector>

#include "harness/palette_layout.h"
#include "harness/screen_checks.h"
#include "tools/tool_catalogue.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// Key names held down together; kRedo and kRedoToo are the two redo chords these checks use.
const std::vector<std::string> kUndo{"Control_L", "z"};
const std::vector<std::string> kRedo{"Control_L", "Shift_L", "z"};
const std::vector<std::string> kRedoToo{"Control_L", "y"};

// The palette, which stays where it is, with a margin for a compositor's shadow.
Area paletteArea(PaletteDriver& driver) {
  // When the driver reports no position, a default Area is returned instead of the grown palette.
  const std::optional<Point> corner = driver.shownAt();
  if (!corner) return {};
  // Grown by 24 pixels on the palette's measured corner and the layout's fixed size, so a shadow
  // falls inside the area the comparisons skip.
  return Area{corner->first, corner->second, palette_layout::kWidth, palette_layout::kHeight}
      .grownBy(24);
}

// Where a desktop draws the pointer into its screen grabs, the pointer rests on the palette,
// which the comparisons leave out.
void parkPointer(DesktopSession& session, const Area& palette) {
  // Half the grown width across and 30 pixels below its top edge, which keeps the pointer inside
  // the excluded area.
  session.moveMouse(palette.x + palette.width / 2, palette.y + 30);
}

// Whether the screen comes to show `expected` outside the palette, within the bound.
::testing::AssertionResult comesToShow(DesktopSession& session, const Pixels& expected,
                                       const Area& palette, const char* what) {
  // Kept outside the lambda so that, after a timeout, the failure message reports the count from
  // the last grab.
  int differing = 0;
  if (waitUntil(
          [&] {
            differing = differingPixels(session.grabScreen(), expected, {palette});
            return differing == 0;
          },
          5s)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the screen does not show " << what << ": " << differing << " pixels differ";
}

// The screen once a gesture has left its mark and stopped changing.
Pixels settledAfter(DesktopSession& session, const Pixels& before, const Area& palette) {
  // The first grab gives the loop something to compare against after its first 100 ms pause.
  Pixels last = session.grabScreen();
  waitUntil(
      [&] {
        DesktopSession::pause(100ms);
        Pixels now = session.grabScreen();
        // Both must hold: the screen differs from `before` (the gesture's mark appeared) and
        // equals the grab 100 ms earlier (drawing stopped); a screen still equal to `before` never
        // counts.
        const bool settled = differingPixels(now, before, {palette}) > 0 &&
                             differingPixels(now, last, {palette}) == 0;
        last = std::move(now);
        return settled;
      },
      5s);
  // The result of waitUntil is dropped: on a timeout the last grab is returned anyway, and the
  // caller's ASSERT_GT reports a gesture that left no mark.
  return last;
}

// `name` labels the SCOPED_TRACE, `tool` goes to selectTool, and `act` performs the gesture, with
// the answer callback for tools that open an input box.
struct GestureCase {
  const char* name;
  int tool;
  std::function<void(DesktopSession&, const AnswerInputBox&)> act;
};

// Presses and holds the button at one point for 400 ms, for the tools whose mark comes while the
// button is down.
void hold(DesktopSession& session, int x, int y) {
  session.moveMouse(x, y);
  session.pressButton();
  DesktopSession::pause(400ms);
  session.releaseButton();
}

// Away from the palette, which opens at the top of the screen's middle. The bucket comes last,
// to wash away the marks the others leave redone.
const std::vector<GestureCase>& gestureCases() {
  using Session = DesktopSession;
  using Answer = AnswerInputBox;
  // Built once on the first call; the vector order is the run order, which matters because each
  // case draws over the previous one's redone mark.
  static const std::vector<GestureCase> cases{
      {"pencil", Pencil,
       [](Session& s, const Answer&) {
         s.drag({{60, 200}, {260, 260}});
       }},
      {"brush", Brush,
       [](Session& s, const Answer&) {
         s.drag({{60, 300}, {260, 380}});
       }},
      {"highlighter", Highlighter,
       [](Session& s, const Answer&) {
         s.drag({{300, 400}, {500, 420}, {560, 480}});
       }},
      {"paint roller", PaintCan,
       [](Session& s, const Answer&) {
         s.drag({{100, 500}, {300, 520}, {400, 600}});
       }},
      {"text", TextPen,
       [](Session& s, const Answer& answer) {
         // The click opens the input box, which the answer callback fills with "Hello" and
         // confirms.
         s.click(700, 150);
         answer("Hello");
       }},
      {"stamp", Stamp, [](Session& s, const Answer&) { s.click(800, 600); }},
      {"laser", Laser, [](Session& s, const Answer&) { s.click(650, 650); }},
      {"burst of bullet holes", Ak47, [](Session& s, const Answer&) { hold(s, 850, 300); }},
      {"soot", Flame, [](Session& s, const Answer&) { hold(s, 700, 450); }},
      {"wash", Bucket, [](Session& s, const Answer&) { s.click(500, 700); }},
  };
  return cases;
}

}  // namespace

void expectEachGestureUndoneAndRedone(DesktopSession& session, PaletteDriver& driver,
                                      const AnswerInputBox& answerInputBox) {
  for (const GestureCase& c : gestureCases()) {
    SCOPED_TRACE(c.name);
    // The palette area is read again after each selection rather than once for the loop.
    driver.selectTool(c.tool);
    const Area palette = paletteArea(driver);
    parkPointer(session, palette);
    const Pixels before = session.grabScreen();
    c.act(session, answerInputBox);
    parkPointer(session, palette);
    const Pixels after = settledAfter(session, before, palette);
    // ASSERT ends the loop, since later cases would otherwise start from an unknown picture.
    ASSERT_GT(differingPixels(after, before, {palette}), 0) << "the gesture left no mark";

    // Undo uses EXPECT so the redo is still tried; redo uses ASSERT because the next case relies
    // on the redone picture.
    session.pressKeys(kUndo);
    EXPECT_TRUE(comesToShow(session, before, palette, "the picture before the gesture"));
    session.pressKeys(kRedo);
    ASSERT_TRUE(comesToShow(session, after, palette, "the picture after the gesture"));
  }
}

void expectRedoDroppedByANewGesture(DesktopSession& session, PaletteDriver& driver) {
  driver.selectTool(Brush);
  const Area palette = paletteArea(driver);
  parkPointer(session, palette);
  const Pixels start = session.grabScreen();
  session.drag({{60, 300}, {300, 300}});
  parkPointer(session, palette);
  // Only waits for the stroke to settle; the screen it returns is not needed.
  settledAfter(session, start, palette);
  // The keyboard on the palette: a click on its tab row gives it the focus.
  driver.showPage(0);
  session.pressKeys(kUndo);
  ASSERT_TRUE(comesToShow(session, start, palette, "the picture before the first stroke"));

  session.drag({{60, 600}, {300, 650}});
  parkPointer(session, palette);
  // The settled screen is compared with `start`, so it holds the second stroke alone.
  const Pixels second = settledAfter(session, start, palette);
  driver.showPage(0);
  // Nothing should be left to redo; the pause gives a wrongly redone first stroke time to appear
  // before the check.
  session.pressKeys(kRedoToo);
  DesktopSession::pause(300ms);
  EXPECT_TRUE(comesToShow(session, second, palette, "the second stroke alone"));
  session.pressKeys(kUndo);
  EXPECT_TRUE(comesToShow(session, start, palette, "the picture before both strokes"));
  // A second redo must bring back only the second stroke, the one the undo just removed.
  session.pressKeys(kRedoToo);
  EXPECT_TRUE(comesToShow(session, second, palette, "the second stroke redone, not the first"));
}

}  // namespace torvane::e2e
