#pragma once

#include "formats/raster_image.h"

class QImage;

namespace torvane {

// A toolkit picture as opaque 0xFFRRGGBB pixels, whatever its format.
RasterImage opaquePixels(const QImage& picture);

// The pixels as a toolkit picture without a copy; valid while `image` keeps its buffer. Painting
// into the second form changes the pixels themselves.
QImage imageView(const RasterImage& image);
QImage imageView(RasterImage& image);

}  // namespace torvane
