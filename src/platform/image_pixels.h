#pragma once

#include "formats/raster_image.h"

class QImage;

namespace torvane {

// A toolkit picture as opaque 0xFFRRGGBB pixels, whatever its format.
RasterImage opaquePixels(const QImage& picture);

}  // namespace torvane
