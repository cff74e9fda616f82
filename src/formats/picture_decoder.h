#pragma once

#include <optional>

#include "core/bytes.h"
#include "formats/picture_limits.h"
#include "formats/picture_on_ground.h"
#include "formats/raster_image.h"

namespace torvane {

enum class PictureKind { None, Bmp, Jpeg, Gif };

// Recognises a picture file by its first bytes; fewer than six bytes are no picture.
PictureKind recognisePicture(ByteView file);

// Decodes a BMP, JPEG or GIF file; nothing for any other kind or a failed decoding.
std::optional<RasterImage> decodePicture(ByteView file);
// The same, counting into `cost` what the decoding took.
std::optional<RasterImage> decodePicture(ByteView file, DecodeCost& cost);
// The same, where a GIF's screen is larger than its image keeping the rest as a ground.
std::optional<PictureOnGround> decodePictureOnGround(ByteView file);

}  // namespace torvane
