#pragma once

#include <cstdint>

#include "harness/pixels.h"

namespace torvane::e2e {

// The GNOME tests' desktop: every pixel of a screen up to 2048 x 2048 has a colour of its own, so
// any shift or scaling shows, and the shell's PNG screenshots of it stay quick to encode, unlike
// those of noise.
inline Pixels uniquePattern(int width, int height) {
  Pixels p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto code = static_cast<std::uint32_t>(y) << 11 | static_cast<std::uint32_t>(x);
      // Low bits in red, so that neighbours differ visibly.
      p.data[static_cast<std::size_t>(y) * width + x] =
          (code & 0xFF) << 16 | (code >> 8 & 0xFF) << 8 | (code >> 16 & 0xFF) << 2;
    }
  }
  return p;
}

}  // namespace torvane::e2e
