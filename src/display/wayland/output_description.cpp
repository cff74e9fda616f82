/*
 * Keeps the two facts a wl_output reports that the program reads: the geometry event gives the
 * transform, and the mode event gives the size of the current mode. Every other event is ignored.
 */
#include "display/wayland/output_description.h"

#include "display/wayland/ignored_event.h"

namespace torvane {

namespace {

void onGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t transform) {
  static_cast<OutputDescription*>(data)->transform = transform;
}

void onMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t) {
  // Compositors announce every mode an output offers, so only the one flagged current may
  // overwrite the size.
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    static_cast<OutputDescription*>(data)->currentMode = {width, height};
  }
}

}  // namespace

const wl_output_listener kOutputDescriptionListener{
    .geometry = onGeometry,
    .mode = onMode,
    .done = kIgnoredEvent,
    .scale = kIgnoredEvent,
    .name = kIgnoredEvent,
    .description = kIgnoredEvent,
};

}  // namespace torvane
