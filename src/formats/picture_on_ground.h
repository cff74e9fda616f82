#pragma once

#include <cstdint>
#include <optional>

#include "formats/raster_image.h"

namespace torvane {

// A picture of width x height whose stored pixels cover only the part at (left, top); every other
// pixel is `ground`. A GIF's image on a much larger screen keeps only the image: the rest of the
// screen costs nothing until it is drawn, and then only where it shows.
struct PictureOnGround {
  int width = 0;
  int height = 0;
  RasterImage stored;
  int left = 0;
  int top = 0;
  std::uint32_t ground = 0xFF000000u;
};

// A picture that is all stored.
PictureOnGround wholePicture(RasterImage picture);

// Every pixel of the picture stored; nothing where that is over the decode budget.
std::optional<RasterImage> materialise(const PictureOnGround& picture);

}  // namespace torvane
