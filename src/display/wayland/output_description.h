#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "core/screen_geometry.h"

namespace torvane {

// What a wl_output says of itself that the program reads.
struct OutputDescription {
  ScreenSize currentMode;      // in the output's pixels, before its transform
  std::int32_t transform = 0;  // WL_OUTPUT_TRANSFORM_*
};

// Fills the OutputDescription given as the listener's data.
extern const wl_output_listener kOutputDescriptionListener;

}  // namespace torvane
