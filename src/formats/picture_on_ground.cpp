/*
 * Converts between a full raster and a PictureOnGround: wholePicture wraps a raster with no
 * offset, and materialise paints the stored part at (left, top) onto a canvas filled with ground.
 */
#include "formats/picture_on_ground.h"

#include <algorithm>
#include <utility>

#include "formats/picture_limits.h"

namespace torvane {

PictureOnGround wholePicture(RasterImage picture) {
  PictureOnGround whole;
  whole.width = picture.width;
  whole.height = picture.height;
  whole.stored = std::move(picture);
  return whole;
}

std::optional<RasterImage> materialise(const PictureOnGround& picture) {
  if (!pictureSizeAllowed(picture.width, picture.height)) return std::nullopt;
  RasterImage image(picture.width, picture.height, picture.ground);
  const RasterImage& stored = picture.stored;
  for (int y = 0; y < stored.height; ++y) {
    const int row = picture.top + y;
    if (row < 0 || row >= picture.height) continue;
    // Columns are clipped to the canvas: with left -3, stored width 10 and canvas width 5, from is
    // 3 and to is 8, so stored columns 3 to 7 land on canvas columns 0 to 4.
    const int from = std::max(0, -picture.left);
    const int to = std::min(stored.width, picture.width - picture.left);
    if (from < to) {
      std::copy(stored.row(y) + from, stored.row(y) + to, image.row(row) + picture.left + from);
    }
  }
  return image;
}

}  // namespace torvane
