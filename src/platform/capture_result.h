#pragma once

#include <chrono>
#include <string>

#include "core/bytes.h"
#include "formats/raster_image.h"

namespace torvane {

// A screen picture as 24-bit BMP file bytes or, from the X server, as the pixels themselves (no
// file made yet); or why there is none.
struct CaptureResult {
  Bytes bmp;
  std::string error;  // empty on success
  // The display offers no such way of capturing at all, so another way may still work.
  bool unsupported = false;
  RasterImage pixels{};

  bool hasPicture() const { return !bmp.empty() || !pixels.pixels.empty(); }
};

// "SENTENCE within 5 s": the reason a capture gives when its bound ran out.
std::string notWithin(const std::string& sentence, std::chrono::milliseconds bound);

}  // namespace torvane
