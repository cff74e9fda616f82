#include "formats/pixel_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "formats/raster_image.h"

namespace torvane {
namespace {

constexpr std::size_t kThresholdPixels = kPictureMemoryThreshold / sizeof(std::uint32_t);

// Pictures grow and shrink across the size where their memory changes kind; the contents must
// survive each move and every block must go back the way it came (the address sanitizer checks).
TEST(PixelAllocator, ContentsSurviveGrowingAndShrinkingAcrossTheLargePictureSize) {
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

TEST(PixelAllocator, LargePicturesAreFilledWithTheirColour) {
  const RasterImage image(1920, 1080, 0xFF123456u);
  EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0xFF123456u), 1920 * 1080);
}

}  // namespace
}  // namespace torvane
