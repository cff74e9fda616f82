#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "capture/capture_result.h"

namespace torvane {

// The shape KWin's screenshot interface announces for the raw pixels it then writes to the pipe:
// sizes in pixels, the bytes from one row to the next, and the picture's QImage::Format number.
struct KWinRawFrame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t stride = 0;
  std::uint32_t format = 0;
};

// How many bytes the pipe must deliver for `frame`: nothing where the format is not one of the
// 32-bit formats read here or the sizes are impossible or past the picture budget, so that nothing
// is read or allocated for them.
std::optional<std::size_t> kwinRawFrameBytes(const KWinRawFrame& frame);

// The pixels of `frame` from `data` (exactly kwinRawFrameBytes(frame) bytes), opaque; an error for
// a frame kwinRawFrameBytes refuses or data of another length.
CaptureResult pixelsFromKWinRawFrame(const KWinRawFrame& frame, const std::uint8_t* data,
                                     std::size_t size);

}  // namespace torvane
