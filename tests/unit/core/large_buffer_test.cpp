#include "core/large_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/bytes.h"
#include "formats/raster_image.h"

namespace torvane {
namespace {

constexpr std::size_t kThresholdPixels = kLargeBufferThreshold / sizeof(std::uint32_t);

// Pictures grow and shrink across the size where their memory changes kind; the contents must
// survive each move and every block must go back the way it came (the address sanitizer checks).
TEST(LargeBuffer, PixelsSurviveGrowingAndShrinkingAcrossTheLargeBufferSize) {
  const std::size_t sizes[] = {
      16, kThresholdPixels - 1, kThresholdPixels, 3 * kThresholdPixels + 5, kThresholdPixels - 1,
      16};
  Pixels pixels;
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::size_t kept = std::min(pixels.size(), size);
    pixels.resize(size);
    pixels.shrink_to_fit();
    for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(pixels[i], static_cast<std::uint32_t>(i));
    std::iota(pixels.begin(), pixels.end(), 0u);
    Pixels copy = pixels;
    EXPECT_EQ(copy, pixels);
  }
}

TEST(LargeBuffer, LargePicturesAreFilledWithTheirColour) {
  const RasterImage image(1920, 1080, 0xFF123456u);
  EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0xFF123456u), 1920 * 1080);
}

// Files are written into bytes made zero, padding included: unlike pixels they must not start
// out with whatever the memory held.
TEST(LargeBuffer, BytesGrownPastTheLargeBufferSizeReadAsZero) {
  Bytes bytes(100, 0xAB);
  bytes.resize(kLargeBufferThreshold + 4096);
  EXPECT_TRUE(std::all_of(bytes.begin() + 100, bytes.end(), [](std::uint8_t b) { return b == 0; }));
  Bytes reused(kLargeBufferThreshold * 2, 0xCD);
  reused.clear();
  reused.resize(kLargeBufferThreshold * 2);
  EXPECT_TRUE(std::all_of(reused.begin(), reused.end(), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace torvane
