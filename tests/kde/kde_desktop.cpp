/*
 * Fills each pixel from its coordinates as 0xRRGGBB with no alpha. For example, (1,0) gives red 3
 * and green 1, while (0,1) gives red 1 and green 3.
 */
#include "kde/kde_desktop.h"

namespace torvane::e2e {

Pixels makeKdeDesktop(int width, int height) {
  Pixels p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto red = static_cast<std::uint32_t>(x * 3 + y) & 0xFF;
      const auto green = static_cast<std::uint32_t>(y * 3 + x) & 0xFF;
      const auto blue = static_cast<std::uint32_t>((x / 16 + y / 16) * 40) & 0xFF;
      p.data[static_cast<std::size_t>(y) * width + x] = red << 16 | green << 8 | blue;
    }
  }
  return p;
}

}  // namespace torvane::e2e
