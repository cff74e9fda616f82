#pragma once

#include <optional>

#include "harness/palette_driver.h"
#include "harness/torvane_process.h"
#include "x11/x_session.h"

namespace torvane::e2e {

// What a window manager shows besides the program's windows and the picture: a compositor's
// shadow up to `shadowBand` pixels around the palette, and panels.
struct Surroundings {
  int shadowBand = 0;
  std::vector<WindowInfo> panels;
};

// Starts torvane over a known desktop picture on the X display and works its palette, a window of
// its own that the X server places.
class X11PaletteDriver : public PaletteDriver {
 public:
  // `desktop` is the picture under every window (screen size); a busy pattern unless given.
  // The screen must show the desktop exactly, except in `surroundings`.
  explicit X11PaletteDriver(XSession& x, const std::map<std::string, std::string>& environment = {},
                            const char* binary = TORVANE_BINARY, const Pixels* desktop = nullptr,
                            const Surroundings& surroundings = {});

  TorvaneProcess& process() { return process_; }
  const Pixels& desktop() const { return desktop_; }
  const WindowInfo& overlay() const { return overlay_; }
  // The palette as the X server has it now.
  WindowInfo palette();
  std::optional<Point> shownAt() override;

  void clickPromotionButton();
  // Screen point of a control given in the tab control's coordinates.
  Point tabControlPoint(int x, int y);

 private:
  std::optional<WindowInfo> findPalette();
  Point corner() override;
  void waitForDrop(Point from, Point to) override;

  XSession& x_;
  Pixels desktop_;
  TorvaneProcess process_;
  WindowInfo overlay_;
};

}  // namespace torvane::e2e
