#pragma once

#include <optional>

#include "harness/desktop_session.h"
#include "harness/palette_layout.h"

namespace torvane::e2e {

// Works the program's palette with real input on any desktop: its controls sit at fixed places
// inside it, and each desktop's driver says where the palette is and when a drag has placed it.
class PaletteDriver {
 public:
  virtual ~PaletteDriver() = default;
  PaletteDriver(const PaletteDriver&) = delete;
  PaletteDriver& operator=(const PaletteDriver&) = delete;

  // Where the screen shows the palette's top-left corner now; nothing where it shows none.
  virtual std::optional<Point> shownAt() = 0;

  // Tab pages: 0 "涂鸦工具", 1 "破坏工具", 2 "其它".
  void showPage(int page);
  // Shows `page` and clicks button `index` (separators counted) of its toolbar.
  void clickToolbarButton(int page, int index);
  // Shows the page and clicks the button of that tool (ToolId).
  void selectTool(int tool);
  // Drags the palette by its caption so that, before any snapping, its top-left corner lands on
  // (left, top).
  void dragTo(int left, int top);

 protected:
  explicit PaletteDriver(DesktopSession& session) : session_(session) {}

  // The palette's top-left corner on the screen now.
  virtual Point corner() = 0;
  // Waits, with a bound, until the desktop shows where a drag from `from` towards `to` has put
  // the palette.
  virtual void waitForDrop(Point from, Point to) = 0;

  // Screen point of a place given inside the palette.
  Point at(palette_layout::Offset offset);

 private:
  DesktopSession& session_;
};

}  // namespace torvane::e2e
