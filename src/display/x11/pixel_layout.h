#pragma once

#include <xcb/xcb.h>

namespace torvane {

// Whether `visual` of `screen` keeps 24-bit pixels as the usual X server layout: 32-bit
// little-endian words of 0x00RRGGBB, the canvas's own layout but for the alpha byte.
bool isRgb32Visual(const xcb_setup_t* setup, const xcb_screen_t* screen, xcb_visualid_t visual);

}  // namespace torvane
