#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace torvane::e2e {

// A point on the screen.
using Point = std::pair<int, int>;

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

// The first of what `list` gives that `match` accepts, looked for until `timeout` passes.
template <typename Thing>
std::optional<Thing> waitForMatch(const std::function<std::vector<Thing>()>& list,
                                  const std::function<bool(const Thing&)>& match,
                                  std::chrono::milliseconds timeout) {
  std::optional<Thing> found;
  waitUntil(
      [&] {
        for (const Thing& thing : list()) {
          if (match(thing)) {
            found = thing;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

}  // namespace torvane::e2e
