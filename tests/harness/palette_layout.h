#pragma once

#include <span>
#include <vector>

#include "tools/tool_catalogue.h"

namespace torvane::e2e::palette_layout {

// The palette and where its controls sit, as offsets from its top-left corner. The same on every
// display: a window of its own on X11, a panel inside the full-screen window on Wayland.
constexpr int kWidth = 342;
constexpr int kHeight = 103;

struct Offset {
  int x;
  int y;
};

// The tab control lies in the client area, below the drawn 22-pixel caption and inside the
// 3-pixel frame.
constexpr Offset tabControl(int x, int y) { return {3 + x, 25 + y}; }

// Where a driver holds the caption to drag the palette.
constexpr Offset kCaptionGrip{150, 10};

// Tab pages: 0 "涂鸦工具", 1 "破坏工具", 2 "其它".
constexpr Offset tab(int page) {
  constexpr int kTabCentres[] = {36, 108, 166};
  return tabControl(kTabCentres[page], 10);
}

// Centre of button `index` (separators counted) of the toolbar on `page`.
constexpr Offset toolbarButton(int page, int index) {
  constexpr int kToolbarX = 8;
  constexpr int kToolbarY = 24;
  constexpr int kButtonSize = 40;
  constexpr int kSeparatorWidth = 8;
  // Only the toolbar on page 2 has a separator, at index 1.
  int left = kToolbarX + index * kButtonSize;
  if (page == 2 && index > 1) left += kSeparatorWidth - kButtonSize;
  return tabControl(left + kButtonSize / 2, kToolbarY + kButtonSize / 2);
}

constexpr Offset kPromotionButton = tabControl(200 + 44, 32 + 16);

struct ToolButton {
  int page;
  int index;
};

// Indexed by ToolId: the tab (a PalettePage, in tab order) and the place on it of each tool's
// button, as the tool catalogue lists them.
inline const std::vector<ToolButton> kToolButtons = [] {
  std::vector<ToolButton> buttons(allTools().size());
  for (const PalettePage page : {PalettePage::Graffiti, PalettePage::Wreck, PalettePage::Other}) {
    const std::span<const ToolId> tools = toolsOnPage(page);
    for (std::size_t i = 0; i < tools.size(); ++i) {
      buttons[tools[i]] = {static_cast<int>(page), static_cast<int>(i)};
    }
  }
  return buttons;
}();

// Page 2 buttons past the separator.
constexpr int kCameraButton = 2;
constexpr int kExitButton = 3;

}  // namespace torvane::e2e::palette_layout
