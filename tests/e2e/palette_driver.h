#pragma once

#include <optional>

#include "e2e/palette_layout.h"
#include "e2e/torvane_process.h"
#include "e2e/x_session.h"

namespace torvane::e2e {

// What a window manager shows besides the program's windows and the picture: a compositor's
// shadow up to `shadowBand` pixels around the palette, and panels.
struct Surroundings {
  int shadowBand = 0;
  std::vector<WindowInfo> panels;
};

// Starts torvane over a known desktop picture and works its palette with real input. The palette
// is located on the screen; its controls sit at fixed places inside it.
class PaletteDriver {
 public:
  // `desktop` is the picture under every window (screen size); a busy pattern unless given.
  // The screen must show the desktop exactly, except in `surroundings`.
  explicit PaletteDriver(XSession& x, const std::map<std::string, std::string>& environment = {},
                         const char* binary = TORVANE_BINARY, const Pixels* desktop = nullptr,
                         const Surroundings& surroundings = {});

  TorvaneProcess& process() { return process_; }
  const Pixels& desktop() const { return desktop_; }
  const WindowInfo& overlay() const { return overlay_; }
  // The palette as the X server has it now.
  WindowInfo palette();

  // Tab pages: 0 "涂鸦工具", 1 "破坏工具", 2 "其它".
  void showPage(int page);
  // Shows `page` and clicks button `index` (separators counted) of its toolbar.
  void clickToolbarButton(int page, int index);
  // Shows the page and clicks the button of that tool (ToolId).
  void selectTool(int tool);
  void clickPromotionButton();
  // Drags the palette by its caption so that, before any snapping, its top-left corner lands on
  // (left, top).
  void dragTo(int left, int top);
  // Screen point of a control given in the tab control's coordinates.
  std::pair<int, int> tabControlPoint(int x, int y);

 private:
  std::pair<int, int> at(palette_layout::Offset offset);

  XSession& x_;
  Pixels desktop_;
  TorvaneProcess process_;
  WindowInfo overlay_;
};

}  // namespace torvane::e2e
