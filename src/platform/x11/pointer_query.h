#pragma once

#include <cstdint>
#include <optional>

#include "core/screen_geometry.h"

namespace torvane {

// Where the pointer is and which top-level window the X server shows there.
struct PointerOnScreen {
  ScreenPoint position;
  std::uintptr_t topLevel = 0;  // native id of the root's child under the pointer; 0 for none
};

// One request to the X server; nothing when the display is not X11 or the request fails.
std::optional<PointerOnScreen> queryPointer();

}  // namespace torvane
