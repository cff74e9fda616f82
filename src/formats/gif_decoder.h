#pragma once

#include <optional>

#include "core/bytes.h"
#include "formats/picture_limits.h"
#include "formats/picture_on_ground.h"
#include "formats/raster_image.h"

namespace torvane {

// Decodes the first image of a GIF87a or GIF89a file with giflib. The result has the file's screen
// size; the image sits at its own offset, and the pixels it leaves open or marks transparent take
// the screen's background colour (black without a global colour table). The screen is allocated
// only once the image's pixel data has been read in full, and only within the decode budget.
std::optional<RasterImage> decodeGif(ByteView file);
// The same, counting into `cost` what the decoding took.
std::optional<RasterImage> decodeGif(ByteView file, DecodeCost& cost);
// The same, storing only the image: the screen around it stays the background colour's ground.
std::optional<PictureOnGround> decodeGifOnGround(ByteView file, DecodeCost& cost);

}  // namespace torvane
