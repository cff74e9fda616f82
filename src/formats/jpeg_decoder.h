#pragma once

#include <optional>

#include "core/bytes.h"
#include "formats/picture_limits.h"
#include "formats/raster_image.h"

namespace torvane {

// Decodes a baseline or progressive JPEG, colour or greyscale, with libjpeg. Corrupt or truncated
// data, pictures beyond the decode budget and files whose scans or coefficients exceed it give
// nothing, decided before the picture is allocated.
std::optional<RasterImage> decodeJpeg(ByteView file);
// The same, counting into `cost` what the decoding took.
std::optional<RasterImage> decodeJpeg(ByteView file, DecodeCost& cost);

}  // namespace torvane
