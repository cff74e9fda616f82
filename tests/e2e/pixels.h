#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace torvane::e2e {

// Screen pixels as 0x00RRGGBB, rows top-down.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;
  std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
};

// A deterministic, non-uniform picture: every pixel differs from its neighbours, so any shift,
// scaling or stale area shows.
Pixels makePattern(int width, int height, std::uint32_t seed);

// Waits until `condition` holds or `timeout` passes; returns whether it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace torvane::e2e
