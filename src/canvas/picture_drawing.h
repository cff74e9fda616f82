#pragma once

#include "canvas/picture_mode.h"
#include "formats/picture_on_ground.h"
#include "formats/raster_image.h"

namespace torvane {

// Draws `picture` scaled (nearest neighbour) to width x height with its top-left corner at
// (left, top), clipped to `target`, its pixels combined with the target's as `mode` says. A width
// or height below 1 draws nothing. Returns the area that may have changed.
Rect drawPictureOnto(RasterImage& target, const PictureOnGround& picture, int left, int top,
                     int width, int height, const PictureMode& mode);

// Covers all of `target` with copies of `tile` laid from (0, 0) rightwards and downwards.
void tilePicture(RasterImage& target, const RasterImage& tile);

// Copies `source` onto `target` with both top-left corners at (0, 0), clipped to the smaller size.
void copyOverlap(RasterImage& target, const RasterImage& source);

}  // namespace torvane
