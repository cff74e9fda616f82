/*
 * Checks a visual against the server's setup in three steps: the byte order first, then the pixmap
 * format for depth 24, then the visual's colour masks.
 */
#include "display/x11/pixel_layout.h"

#include <bit>

namespace torvane {

bool isRgb32Visual(const xcb_setup_t* setup, const xcb_screen_t* screen, xcb_visualid_t visual) {
  if (std::endian::native != std::endian::little ||
      setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
    return false;
  }
  bool words = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    // The last depth-24 format listed decides. Where none is listed, words stays false and every
    // visual is refused.
    if (f.data->depth == 24) words = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  }
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 24) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != visual) continue;
      return words && v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
             v.data->blue_mask == 0xFF;
    }
  }
  return false;
}

}  // namespace torvane
