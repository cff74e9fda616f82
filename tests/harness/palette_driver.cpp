/*
 * Turns offsets inside the palette into screen clicks and drags through the session. It asks the
 * desktop's subclass for the palette's corner on each use, so the clicks follow the palette after
 * it moves.
 */
#include "harness/palette_driver.h"

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

Point PaletteDriver::at(layout::Offset offset) {
  const Point palette = corner();
  return {palette.first + offset.x, palette.second + offset.y};
}

void PaletteDriver::showPage(int page) {
  const auto [x, y] = at(layout::tab(page));
  session_.click(x, y);
  DesktopSession::pause(100ms);
}

void PaletteDriver::clickToolbarButton(int page, int index) {
  showPage(page);
  const auto [x, y] = at(layout::toolbarButton(page, index));
  session_.click(x, y);
  DesktopSession::pause(100ms);
}

void PaletteDriver::selectTool(int tool) {
  clickToolbarButton(layout::kToolButtons[tool].page, layout::kToolButtons[tool].index);
}

void PaletteDriver::dragTo(int left, int top) {
  const Point from = corner();
  const Point grip = at(layout::kCaptionGrip);
  std::vector<Point> path{grip};
  // Eight equal steps from the grip: from (100, 50) towards (300, 50), x grows by 25 a step to
  // grip.x + 200, and the eighth step lands on the full offset exactly.
  for (int step = 1; step <= 8; ++step) {
    path.emplace_back(grip.first + (left - from.first) * step / 8,
                      grip.second + (top - from.second) * step / 8);
  }
  session_.drag(path);
  waitForDrop(from, {left, top});
}

}  // namespace torvane::e2e
