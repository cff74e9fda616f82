#pragma once

#include <array>
#include <functional>
#include <string>

#include "harness/pixels.h"

namespace torvane::e2e {

// How the screen shows the desktop's colours where a window is dimmed as a whole: for each colour
// channel, the value the screen shows most often wherever the desktop has each value. Without a dim
// it is the identity. A dim that keeps the picture intact maps each channel on its own, through a
// non-decreasing curve.
class ToneCurve {
 public:
  // From the pixels that `counts` accepts.
  ToneCurve(const Pixels& screen, const Pixels& desktop,
            const std::function<bool(int x, int y)>& counts);

  // The screen's pixel is the desktop's, through the curve, to within the dim's rounding.
  bool follows(std::uint32_t screen, std::uint32_t desktop) const;
  // Why the curve would hide part of the picture (it falls back, or squeezes a channel's range to
  // less than half), or empty.
  std::string fault() const;

  bool operator==(const ToneCurve&) const = default;

 private:
  // -1 where the desktop lacks the value.
  std::array<std::array<int, 256>, 3> curve_{};
};

}  // namespace torvane::e2e
