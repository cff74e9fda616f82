/*
 * Builds the seeded test pattern and the polling wait that the checks share.
 */
#include "harness/pixels.h"

#include <thread>

namespace torvane::e2e {

Pixels makePattern(int width, int height, std::uint32_t seed) {
  Pixels p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each pixel is a hash of seed, x and y alone, so the same arguments always give the same
      // picture at any size; the mask keeps the 0x00RRGGBB form.
      std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^
                        (static_cast<std::uint32_t>(y) * 0x85EBCA77u);
      h ^= h >> 15;
      h *= 0x2C1B3C6Du;
      h ^= h >> 12;
      p.data[static_cast<std::size_t>(y) * width + x] = h & 0xFFFFFF;
    }
  }
  return p;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The condition is tried before the deadline is checked, so a zero timeout still tries it
    // once, and a sleep past the deadline is followed by one last try.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace torvane::e2e
