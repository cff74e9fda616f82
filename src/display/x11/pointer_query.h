#pragma once

#include <optional>

#include "display/display.h"

namespace torvane {

// One request to the X server; nothing when the display is not X11 or the request fails.
std::optional<PointerOnScreen> queryPointer();

}  // namespace torvane
