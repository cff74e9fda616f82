/*
 * Converts a logical pointer coordinate to its canvas pixel.
 */
#include "overlay/pointer_pixel.h"

#include <cmath>

namespace torvane {

int pixelAt(double logical, double scale) {
  constexpr double kStep = 1.0 / 256;
  // Example: 175.4258 at scale 1.75 gives floor(307.002) = 307, where without the step it would be
  // 306.
  return static_cast<int>(std::floor((logical + kStep) * scale));
}

}  // namespace torvane
