#include "e2e/palette_driver.h"

#include <stdexcept>

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

PaletteDriver::PaletteDriver(XSession& x, const std::map<std::string, std::string>& environment)
    : x_(x),
      desktop_([&] {
        Pixels p = makePattern(x.screenWidth(), x.screenHeight(), 7);
        x.setDesktop(p);
        x.moveMouse(5, x.screenHeight() - 5);
        return p;
      }()),
      process_(environment) {
  const Monitor primary = x_.primaryMonitor();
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
  XSession::pause(300ms);
}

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
  x_.click(x, y);
}

void PaletteDriver::dragTo(int left, int top) {
  const WindowInfo from = palette();
  const layout::Offset grip = layout::kCaptionGrip;
  std::vector<std::pair<int, int>> path{{from.x + grip.x, from.y + grip.y}};
  for (int step = 1; step <= 8; ++step) {
    path.emplace_back(from.x + grip.x + (left - from.x) * step / 8,
                      from.y + grip.y + (top - from.y) * step / 8);
  }
  x_.drag(1, path);
  XSession::pause(50ms);
}

}  // namespace torvane::e2e
