#pragma once

#include <string>

#include "core/screen_geometry.h"

struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wl_subcompositor;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;

namespace torvane {

// The primary output where the toolkit runs natively on Wayland at a scale that is not whole.
// Qt 6.4 knows whole scales only: at 1.5 it draws at 2 and the compositor shrinks the window.
// Qt 6.8 draws at 1.5 where the compositor offers wp_fractional_scale_v1, but its painter would
// still resample the picture. Either way the canvas shows the output's pixels through a surface
// of its own (canvas_subsurface.h).
struct FractionalOutput {
  ScreenSize pixels;   // the output's physical pixels, upright
  ScreenSize logical;  // the same in the compositor's logical units, the toolkit's units
  double scale = 1;    // physical pixels per logical unit
  // Why the canvas cannot show the pixels one to one; empty when it can.
  std::string obstacle;

  // The toolkit's connection and the compositor's interfaces the canvas's surface is made of;
  // the fractional-scale manager only where the compositor offers one.
  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
};

// Nothing on X11, and where the toolkit's device pixels are the output's pixels (scale 1, 2, ...).
// The compositor is asked once, at the first call; the toolkit must be running.
const FractionalOutput* fractionalOutput();

// Why a picture of the output cannot be shown pixel for pixel where its size differs from the
// output's size as the canvas would show it, for the message that refuses the start.
std::string scaledOutputCause();

}  // namespace torvane
