/*
 * Drives the program inside a sway session. The constructor first shows a patterned desktop, then
 * starts the process, waits for its full-screen window and waits for the palette to show centred.
 * The palette's place is measured by `shownAt`, which compares a screenshot with that desktop.
 * `waitForDrop` polls `shownAt` until the place holds still and stores it as the corner the base
 * driver works from. The free helpers give a dialog the keyboard with a click, type into it and
 * wait for it to close, and `typeFileName` builds on `answerDialog`, which builds on
 * `focusedWindowTitled`.
 */
#include "sway/sway_palette_driver.h"

#include <algorithm>
#include <stdexcept>

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

SwayPaletteDriver::SwayPaletteDriver(SwaySession& session,
                                     const std::map<std::string, std::string>& environment)
    : PaletteDriver(session),
      session_(session),
      desktop_([&] {
        // `desktop_` is declared before `process_`, so this background is on the output before the
        // program starts.
        Pixels p = makePattern(session.physicalWidth(), session.physicalHeight(), 7);
        session.setDesktop(p);
        return p;
      }()),
      process_(environment),
      cursorAtStart_(session.cursorArea()) {
  std::optional<SwayWindow> overlay;
  std::optional<int> ended;
  waitUntil(
      [&] {
        for (const SwayWindow& w : session_.windowsOf(process_.pid())) {
          if (w.fullscreen) overlay = w;
        }
        // The exit check runs only while no full-screen window has been seen, so a program that
        // quits early ends the wait at once instead of after the full 10s.
        if (!overlay) ended = process_.waitForExit(0ms);
        return overlay || ended;
      },
      10s);
  if (!overlay) {
    throw std::runtime_error(
        (ended ? "ended with exit code " + std::to_string(*ended) : std::string("no window")) +
        " instead of showing full-screen: " + process_.standardError());
  }
  overlay_ = *overlay;
  // Layout units: on a 1280-wide layout, a 300-wide palette would be expected at x = 490.
  const Point centred{(session_.width() - layout::kWidth) / 2,
                      (session_.height() - layout::kHeight) / 2};
  // An empty optional never equals `centred`, so a palette not yet drawn keeps the wait going.
  if (!waitUntil([&] { return shownAt() == centred; }, 10s)) {
    throw std::runtime_error("no palette in the middle of the screen");
  }
  palette_ = centred;
}

std::optional<Point> SwayPaletteDriver::shownAt() {
  const Pixels screen = session_.grabScreen();
  const Area cursor = session_.cursorArea();
  // The bounds start inverted, so `right` stays -1 when no pixel differs.
  int left = screen.width, right = -1, top = screen.height, bottom = -1;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      // Pixels under the cursor now, or where it rested when the desktop was frozen, are left out,
      // so the cursor is never mistaken for the palette.
      if (screen.at(x, y) == desktop_.at(x, y) || cursor.contains(x, y) ||
          cursorAtStart_.contains(x, y)) {
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  const double scale = session_.scale();
  // Physical pixels become layout units by truncation: at scale 1.5, pixel 301 gives 200.
  left = static_cast<int>(left / scale);
  top = static_cast<int>(top / scale);
  right = static_cast<int>(right / scale);
  bottom = static_cast<int>(bottom / scale);
  // A palette cut by an edge shows its far side there.
  const bool cutLeft = left == 0 && right - left + 1 < layout::kWidth;
  const bool cutTop = top == 0 && bottom - top + 1 < layout::kHeight;
  return Point{cutLeft ? right - layout::kWidth + 1 : left,
               cutTop ? bottom - layout::kHeight + 1 : top};
}

// Both points are ignored, and the wait lasts at most 2s.
void SwayPaletteDriver::waitForDrop(Point, Point) {
  // Settled once two looks in a row agree.
  std::optional<Point> last;
  waitUntil(
      [&] {
        const auto now = shownAt();
        // The first pass cannot settle, because `last` is still empty.
        const bool settled = now && now == last;
        last = now;
        return settled;
      },
      2s);
  // On a timeout, the last position seen is still kept; with none, the earlier position stays.
  if (last) palette_ = *last;
}

// Waits for the window titled `title` and gives it the keyboard focus as a user would, with a
// click on its top-left margin: sway shows a dialog over the full-screen picture but leaves the
// focus where it was.
::testing::AssertionResult focusedWindowTitled(SwaySession& session, SwayPaletteDriver& driver,
                                               const std::string& title) {
  const pid_t pid = driver.process().pid();
  const auto shown = session.waitForWindow(
      pid, [&](const SwayWindow& w) { return w.title == title; }, 10s);
  // The click lands 2 units inside the window's top-left corner, which is within its content
  // rather than on the title bar.
  if (shown && !shown->focused) session.click(shown->x + 2, shown->y + 2);
  if (shown && session.waitForWindow(
                   pid, [&](const SwayWindow& w) { return w.title == title && w.focused; }, 5s)) {
    return ::testing::AssertionSuccess();
  }
  // The failure lists every window of the process, with its size and state, to show what had the
  // focus instead.
  auto failure = ::testing::AssertionFailure() << "no window \"" << title << "\" with the focus;";
  for (const SwayWindow& w : session.windowsOf(pid)) {
    failure << " \"" << w.title << "\" " << w.width << "x" << w.height
            << (w.focused ? " focused" : "") << (w.fullscreen ? " full-screen" : "") << ";";
  }
  return failure;
}

void answerDialog(SwaySession& session, SwayPaletteDriver& driver, const std::string& title,
                  const std::string& text) {
  ASSERT_TRUE(focusedWindowTitled(session, driver, title));
  session.typeText(text);
  session.pressKey("Return");
  ASSERT_TRUE(waitUntil(
      [&] {
        // With a 0ms timeout this is a single look, so the outer wait retries for up to 5s until
        // the window is gone.
        return !session.waitForWindow(
            driver.process().pid(), [&](const SwayWindow& w) { return w.title == title; }, 0ms);
      },
      5s))
      << "\"" << title << "\" stays";
}

void typeFileName(SwaySession& session, SwayPaletteDriver& driver, const std::string& title,
                  const std::string& path) {
  ASSERT_TRUE(focusedWindowTitled(session, driver, title));
  // Alt+N reaches the name field through its label's shortcut; Ctrl+A then selects the proposed
  // name so that the typed path replaces it.
  session.pressKeyWith("alt", "n");
  session.pressKeyWith("ctrl", "a");
  answerDialog(session, driver, title, path);
}

}  // namespace torvane::e2e
