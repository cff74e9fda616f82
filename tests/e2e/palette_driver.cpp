/*
 * Starts the program under test over a known desktop picture, waits for its full-screen overlay
 * and its palette, and then works the palette with synthesized pointer input. Windows are told
 * apart only by size: the overlay matches the primary monitor, and the palette matches the
 * layout's fixed size. palette() asks the X server afresh on every call, and at() adds
 * palette_layout offsets to that current place, so controls are found correctly even after the
 * palette moves. The desktop is set and the pointer parked before the process launches, because
 * desktop_ is declared, and so initialised, before process_.
 */
#include "e2e/palette_driver.h"

#include <algorithm>
#include <stdexcept>

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

PaletteDriver::PaletteDriver(XSession& x, const std::map<std::string, std::string>& environment,
                             const char* binary, const Pixels* desktop,
                             const Surroundings& surroundings)
    : x_(x),
      desktop_([&] {
        // Seed 7 gives the same busy pattern on every run unless the caller supplies a picture.
        Pixels p = desktop ? *desktop : makePattern(x.screenWidth(), x.screenHeight(), 7);
        x.setDesktop(p);
        // Parks the pointer five pixels inside the bottom-left corner before the program starts.
        x.moveMouse(5, x.screenHeight() - 5);
        return p;
      }()),
      process_(environment, binary) {
  const Monitor primary = x_.primaryMonitor();
  const auto overlay = x_.waitForWindow(
      process_.pid(),
      [&](const WindowInfo& w) { return w.width == primary.width && w.height == primary.height; },
      10s);
  // Carries the program's standard error, so that a start-up failure says why.
  if (!overlay) throw std::runtime_error("no overlay window: " + process_.standardError());
  overlay_ = *overlay;
  if (!x_.waitForWindow(
          process_.pid(),
          [](const WindowInfo& w) {
            return w.width == layout::kWidth && w.height == layout::kHeight;
          },
          10s)) {
    throw std::runtime_error("no palette window");
  }
  // Ready once both windows show in place: the palette its own pixels, and everywhere else the
  // overlay the desktop exactly, which a late move or resize of the overlay would still upset.
  std::string notReady;
  const auto ready = [&] {
    const WindowInfo p = palette();
    const Pixels screen = x_.grabScreen();
    int own = 0;
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        const bool onPalette = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
        const int band = surroundings.shadowBand;
        const bool nearPalette = x >= p.x - band && x < p.x + p.width + band && y >= p.y - band &&
                                 y < p.y + p.height + band;
        const bool onPanel = std::any_of(
            surroundings.panels.begin(), surroundings.panels.end(), [&](const WindowInfo& w) {
              return x >= w.x && x < w.x + w.width && y >= w.y && y < w.y + w.height;
            });
        const bool differs = screen.at(x, y) != desktop_.at(x, y);
        if (!nearPalette && !onPanel && differs) {
          notReady = "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
          return false;
        }
        // Counts only pixels on the palette that differ from the desktop; any other stray
        // difference has already failed the check above.
        own += onPalette && differs;
      }
    }
    // Set before the final test so that a palette that is too faintly drawn reports this reason.
    notReady = "the palette is not drawn";
    // More than 90% of the palette must differ from the desktop; for 342x103 that is over 31703 of
    // 35226 pixels.
    return own > p.width * p.height * 9 / 10;
  };
  if (!waitUntil(ready, 10s)) {
    throw std::runtime_error("the overlay and palette were not drawn: " + notReady);
  }
}

// The first window of the process with the palette's size; throws if the palette window no longer
// exists.
WindowInfo PaletteDriver::palette() {
  for (const WindowInfo& w : x_.windowsOf(process_.pid())) {
    if (w.width == layout::kWidth && w.height == layout::kHeight) return w;
  }
  throw std::runtime_error("the palette is gone");
}

std::pair<int, int> PaletteDriver::tabControlPoint(int x, int y) {
  return at(layout::tabControl(x, y));
}

std::pair<int, int> PaletteDriver::at(layout::Offset offset) {
  const WindowInfo p = palette();
  return {p.x + offset.x, p.y + offset.y};
}

void PaletteDriver::showPage(int page) {
  const auto [x, y] = at(layout::tab(page));
  x_.click(x, y);
  // Gives the new page time to be drawn before the next click lands on it.
  XSession::pause(100ms);
}

void PaletteDriver::clickToolbarButton(int page, int index) {
  showPage(page);
  const auto [x, y] = at(layout::toolbarButton(page, index));
  x_.click(x, y);
  XSession::pause(100ms);
}

void PaletteDriver::selectTool(int tool) {
  clickToolbarButton(layout::kToolButtons[tool].page, layout::kToolButtons[tool].index);
}

void PaletteDriver::clickPromotionButton() {
  showPage(2);
  const auto [x, y] = at(layout::kPromotionButton);
  // No pause here: callers wait for the window this opens.
  x_.click(x, y);
}

void PaletteDriver::dragTo(int left, int top) {
  const WindowInfo from = palette();
  const layout::Offset grip = layout::kCaptionGrip;
  std::vector<std::pair<int, int>> path{{from.x + grip.x, from.y + grip.y}};
  // Eight even steps from the grip, using integer division; for example from x = 100 to left = 300
  // each step adds 25, and step 8 puts the grip exactly at left + grip.x.
  for (int step = 1; step <= 8; ++step) {
    path.emplace_back(from.x + grip.x + (left - from.x) * step / 8,
                      from.y + grip.y + (top - from.y) * step / 8);
  }
  x_.drag(1, path);
  // The window manager moves the window after the release; wait for the move to be known.
  if (left != from.x || top != from.y) {
    waitUntil(
        [&] {
          const WindowInfo now = palette();
          return now.x != from.x || now.y != from.y;
        },
        2s);
  }
}

}  // namespace torvane::e2e
