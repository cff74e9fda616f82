#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/capture_result.h"

namespace torvane {

// One copied frame as the compositor wrote it into shared memory. `format` is a wl_shm format
// code; 32-bit formats are little-endian words, as the wl_shm formats are defined.
struct ShmFrame {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::uint32_t format = 0;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes from one row to the next
  bool yInverted = false;  // the first row in memory is the bottom of the picture
  // The output's wl_output transform (0 normal, 1-3 turned by 90, 180, 270 degrees, 4-7 the same
  // flipped): the frame holds the output unturned, as the compositor renders it.
  std::uint32_t transform = 0;
};

// Whether the frame's pixels can be read: a known format, and rows that fit in the data.
bool isSupportedShmFormat(std::uint32_t format);

// The frame upright, as the user sees the output, as opaque pixels; or an error for an unknown
// format or transform, or sizes that do not fit.
CaptureResult pixelsFromShmFrame(const ShmFrame& frame);

}  // namespace torvane
