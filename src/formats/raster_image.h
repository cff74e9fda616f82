#pragma once

#include <cstdint>
#include <vector>

#include "core/screen_geometry.h"
#include "formats/pixel_allocator.h"

namespace torvane {

// A plain 32-bit pixel buffer, rows top-down, pixels 0xFFRRGGBB (see colour.h). Used for the canvas
// image and for decoded pictures.
using Pixels = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

struct RasterImage {
  int width = 0;
  int height = 0;
  Pixels pixels;

  RasterImage() = default;
  RasterImage(int w, int h, std::uint32_t fill = 0xFF000000u)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width;
  }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
};

}  // namespace torvane
