#pragma once

#include "core/bytes.h"
#include "formats/raster_image.h"

namespace torvane {

// The pixels as a PNG file through the toolkit's writer: lossless, opaque RGB, compressed at a
// fast level, as a save or a copy waits for it. Empty when the writer fails.
Bytes encodePng(const RasterImage& image);

}  // namespace torvane
