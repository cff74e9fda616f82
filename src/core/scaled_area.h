#pragma once

#include "core/screen_geometry.h"

namespace torvane {

// Areas between the toolkit's logical units and physical pixels, `scale` pixels to a unit, as a
// display scale above one makes them differ (1.5, 2). Both round outward: the result covers every
// pixel or unit that the given area touches, so nothing it asks to show is left out.

// The physical pixels an area given in logical units covers.
Rect physicalAreaCovering(const Rect& logical, double scale);

// The logical units that cover an area given in physical pixels.
Rect logicalAreaCovering(const Rect& physical, double scale);

}  // namespace torvane
