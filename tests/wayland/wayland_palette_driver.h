#pragma once

#include <map>
#include <optional>
#include <string>

#include "e2e/palette_layout.h"
#include "e2e/torvane_process.h"
#include "wayland/wayland_session.h"

namespace torvane::e2e {

// Starts torvane over a known desktop picture in the Wayland session and works its palette with
// real input. The palette is a panel inside the program's full-screen window, so it is found on
// the screen: the only pixels that differ from the frozen desktop before anything is drawn.
class WaylandPaletteDriver {
 public:
  explicit WaylandPaletteDriver(WaylandSession& session,
                                const std::map<std::string, std::string>& environment = {});

  TorvaneProcess& process() { return process_; }
  const Pixels& desktop() const { return desktop_; }
  const SwayWindow& overlay() const { return overlay_; }

  // The palette's top-left corner as the screen shows it now, in layout coordinates, worked out
  // from the part of it that is visible; nothing when no part is. Only meaningful while nothing
  // has been drawn on the canvas.
  std::optional<Point> locatePalette();

  // Tab pages: 0 "涂鸦工具", 1 "破坏工具", 2 "其它".
  void showPage(int page);
  // Shows `page` and clicks button `index` (separators counted) of its toolbar.
  void clickToolbarButton(int page, int index);
  // Shows the page and clicks the button of that tool (ToolId).
  void selectTool(int tool);
  // Drags the palette by its caption so that, before any snapping, its top-left corner lands on
  // (left, top); the driver then works the palette where it settles.
  void dragTo(int left, int top);

 private:
  Point at(palette_layout::Offset offset) const;

  WaylandSession& session_;
  Pixels desktop_;
  TorvaneProcess process_;
  SwayWindow overlay_;
  Point palette_;
  // The parked cursor may be part of the frozen picture.
  Area cursorAtStart_;
};

}  // namespace torvane::e2e
