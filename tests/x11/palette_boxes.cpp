#include "x11/palette_boxes.h"

namespace torvane::e2e {

using namespace std::chrono_literals;

std::optional<WindowInfo> waitForTitled(XSession& x, X11PaletteDriver& driver,
                                        const std::string& title) {
  return x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return w.title == title; }, 10s);
}

bool waitForFocusedTitled(XSession& x, X11PaletteDriver& driver, const std::string& title) {
  const auto window = waitForTitled(x, driver, title);
  return window && waitUntil([&] { return x.activeWindow() == window->id; }, 3s);
}

void typeSavePath(XSession& x, X11PaletteDriver& driver, const std::string& path) {
  driver.clickToolbarButton(2, 2);
  ASSERT_TRUE(waitForTitled(x, driver, "保存文件"));
  XSession::pause(300ms);
  for (int i = 0; i < 80; ++i) x.pressKey("BackSpace");
  x.typeText(path);
  x.pressKey("Return");
}

}  // namespace torvane::e2e
