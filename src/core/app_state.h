#pragma once

#include <cstdint>

namespace torvane {

// What the windows share: the palette's tool commands write the current tool, the canvas's
// handlers read it. Everything else belongs to the window or handler that uses it.
struct AppState {
  std::int32_t currentTool = 0;  // a ToolId
};

AppState& appState();

}  // namespace torvane
