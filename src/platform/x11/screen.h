#pragma once

#include "core/bytes.h"

namespace torvane {

// The primary output as currently displayed, without the mouse cursor, as 24-bit BMP file bytes;
// empty when it cannot be read.
Bytes captureScreen();

}  // namespace torvane
