#pragma once

#include "formats/raster_image.h"

namespace torvane {

// The primary output as currently displayed, without the mouse cursor, as opaque 0xFFRRGGBB
// pixels; 0 x 0 when it cannot be read.
RasterImage captureScreen();

}  // namespace torvane
