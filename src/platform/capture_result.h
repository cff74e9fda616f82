#pragma once

#include <chrono>
#include <string>

#include "formats/raster_image.h"

namespace torvane {

// A picture of the screen as opaque pixels, or why there is none.
struct CaptureResult {
  std::string error;  // empty on success
  // The display offers no such way of capturing at all, so another way may still work.
  bool unsupported = false;
  RasterImage pixels{};

  bool hasPicture() const { return !pixels.pixels.empty(); }
};

// "SENTENCE within 5 s": the reason a capture gives when its bound ran out.
std::string notWithin(const std::string& sentence, std::chrono::milliseconds bound);

}  // namespace torvane
