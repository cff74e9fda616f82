#include "overlay/pointer_pixel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvane {
namespace {

// A pointer on pixel k's edge lies at k / scale logical units; the compositor sends that to
// the nearest 1/256 (libwayland up to 1.21) or cut toward zero (from 1.22 on, so 307 / 1.75
// arrives as 175.42578, 306.995 pixels). Every pixel of a wide output, at each scale, both ways.
TEST(PointerPixel, APositionOnAPixelsEdgeLandsOnThatPixelHoweverItWasTakenToAStep) {
  for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    for (int k = 0; k < 8192; ++k) {
      const double exact = k / scale;
      const double nearest = std::round(exact * 256) / 256;
      const double cut = std::trunc(exact * 256) / 256;
      ASSERT_EQ(pixelAt(nearest, scale), k) << "scale " << scale << ", rounded " << nearest;
      ASSERT_EQ(pixelAt(cut, scale), k) << "scale " << scale << ", cut " << cut;
    }
  }
}

// Inside a pixel, a position keeps to it.
TEST(PointerPixel, APositionWithinAPixelStaysOnIt) {
  EXPECT_EQ(pixelAt(0.5, 1.75), 0);
  EXPECT_EQ(pixelAt(174.5, 1.75), 305);
  EXPECT_EQ(pixelAt(100.25, 1.0), 100);
  EXPECT_EQ(pixelAt(99.75, 2.0), 199);
}

}  // namespace
}  // namespace torvane
