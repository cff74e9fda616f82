#include "core/scaled_area.h"

#include <cmath>

namespace torvane {

namespace {

// From the near edges rounded down to the far edges rounded up.
Rect outward(double left, double top, double right, double bottom) {
  const double x = std::floor(left);
  const double y = std::floor(top);
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(right) - x),
          static_cast<int>(std::ceil(bottom) - y)};
}

// Edges are formed in double, so that no sum of a position and a size overflows.
double farEdge(int position, int size) { return static_cast<double>(position) + size; }

}  // namespace

Rect physicalAreaCovering(const Rect& logical, double scale) {
  if (logical.empty()) return {};
  return outward(logical.x * scale, logical.y * scale, farEdge(logical.x, logical.width) * scale,
                 farEdge(logical.y, logical.height) * scale);
}

Rect logicalAreaCovering(const Rect& physical, double scale) {
  if (physical.empty()) return {};
  return outward(physical.x / scale, physical.y / scale,
                 farEdge(physical.x, physical.width) / scale,
                 farEdge(physical.y, physical.height) / scale);
}

}  // namespace torvane
