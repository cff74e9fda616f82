#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/bytes.h"
#include "formats/raster_image.h"

namespace torvane {

// The primary output as captured: the X server's words of 0x00RRGGBB, held where the capture put
// them (a shared memory segment, when the server offers one) until this is destroyed.
class CapturedScreen {
 public:
  CapturedScreen() = default;  // nothing captured
  CapturedScreen(std::shared_ptr<const void> memory, const std::uint32_t* words, int width,
                 int height, std::size_t stride);

  bool empty() const { return words_ == nullptr; }
  // Opaque 0xFFRRGGBB pixels; 0 x 0 when nothing was captured.
  RasterImage pixels() const;
  // A 24-bit BMP file; empty when nothing was captured.
  Bytes bmpFile() const;

 private:
  std::shared_ptr<const void> memory_;
  const std::uint32_t* words_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
};

// The primary output as currently displayed, without the mouse cursor.
CapturedScreen captureScreen();

}  // namespace torvane
