/*
 * Starts the program over a known screen-sized desktop picture and finds its two windows by size
 * among those carrying its pid: the overlay is as large as the primary monitor, and the palette
 * has the layout's fixed size. The constructor returns only once both are drawn. After that,
 * palette, shownAt and corner re-read the palette's place from the X server on each call, and
 * waitForDrop lets the shared PaletteDriver wait for a window manager's move.
 */
#include "x11/x11_palette_driver.h"

#include <algorithm>
#include <stdexcept>

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

X11PaletteDriver::X11PaletteDriver(XSession& x,
                                   const std::map<std::string, std::string>& environment,
                                   const char* binary, const Pixels* desktop,
                                   const Surroundings& surroundings)
    : PaletteDriver(x),
      x_(x),
      desktop_([&] {
        // This runs before process_ is built, because desktop_ is declared first, so the program
        // starts over this picture with the pointer at a fixed spot near the bottom-left.
        Pixels p = desktop ? *desktop : makePattern(x.screenWidth(), x.screenHeight(), 7);
        x.setDesktop(p);
        x.moveMouse(5, x.screenHeight() - 5);
        return p;
      }()),
      process_(environment, binary) {
  const Monitor primary = x_.primaryMonitor();
  // The first window within 10 s that matches the primary monitor's size is taken as the overlay.
  const auto overlay = x_.waitForWindow(
      process_.pid(),
      [&](const WindowInfo& w) { return w.width == primary.width && w.height == primary.height; },
      10s);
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
        // A differing pixel outside the shadow band and the panels means the overlay is not exact
        // yet, so the check fails at once.
        const bool differs = screen.at(x, y) != desktop_.at(x, y);
        if (!nearPalette && !onPanel && differs) {
          notReady = "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
          return false;
        }
        own += onPalette && differs;
      }
    }
    notReady = "the palette is not drawn";
    // Over 90 % of the palette must differ from the desktop; for a 200 by 100 palette that means
    // more than 18000 pixels.
    return own > p.width * p.height * 9 / 10;
  };
  if (!waitUntil(ready, 10s)) {
    throw std::runtime_error("the overlay and palette were not drawn: " + notReady);
  }
}

std::optional<WindowInfo> X11PaletteDriver::findPalette() {
  for (const WindowInfo& w : x_.windowsOf(process_.pid())) {
    // Only its size tells the palette apart, so the first window of that size is returned.
    if (w.width == layout::kWidth && w.height == layout::kHeight) return w;
  }
  return std::nullopt;
}

WindowInfo X11PaletteDriver::palette() {
  const std::optional<WindowInfo> found = findPalette();
  if (!found) throw std::runtime_error("the palette is gone");
  return *found;
}

std::optional<Point> X11PaletteDriver::shownAt() {
  const std::optional<WindowInfo> found = findPalette();
  if (!found) return std::nullopt;
  return Point{found->x, found->y};
}

Point X11PaletteDriver::corner() {
  const WindowInfo p = palette();
  return {p.x, p.y};
}

Point X11PaletteDriver::tabControlPoint(int x, int y) { return at(layout::tabControl(x, y)); }

void X11PaletteDriver::clickPromotionButton() {
  showPage(2);
  const auto [x, y] = at(layout::kPromotionButton);
  x_.click(x, y);
}

// The window manager moves the window after the release; wait for the move to be known.
void X11PaletteDriver::waitForDrop(Point from, Point to) {
  // There is no wait when the drop point equals the start, and the result of the 2 s wait is not
  // checked.
  if (to != from) waitUntil([&] { return corner() != from; }, 2s);
}

}  // namespace torvane::e2e
