#pragma once

#include <optional>

#include "core/screen_geometry.h"
#include "formats/raster_image.h"

namespace torvane {

// What differs between the display systems, for the windows to ask.

// The primary output in the toolkit's global coordinates. Canvas pixel (0, 0) is its top-left
// pixel, and the palette's coordinates, its centring and its docking edges all refer to it; other
// outputs keep showing the live desktop.
Rect primaryArea();
// The primary output's size in physical pixels: the canvas's size. It differs from the area's
// size where the toolkit works in logical units at an output scale above one (Wayland).
ScreenSize primaryPixels();

// Whether the program may place its own top-level windows. A Wayland compositor places them
// itself, so there the palette lives inside the overlay instead of floating above it.
bool placesOwnWindows();

// The mouse pointer in the toolkit's global coordinates, where the display system can tell it
// wherever the pointer is (X11); nothing under Wayland, which shows a client the pointer only
// over its own surfaces.
std::optional<ScreenPoint> globalPointer();

}  // namespace torvane
