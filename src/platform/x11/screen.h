#pragma once

#include "core/bytes.h"
#include "core/screen_geometry.h"

namespace torvane {

// The primary screen's full size in pixels, read afresh at every call.
ScreenSize primaryScreenSize();

// The primary screen as currently displayed, without the mouse cursor, as 24-bit BMP file bytes.
Bytes captureScreen();

// The mouse pointer's position in screen pixels.
ScreenPoint pointerPosition();

}  // namespace torvane
