/*
 * Captures the primary monitor and shows the picture in an override-redirect X window made on the
 * same connection. That connection is kept in display_ until dismiss. mutex_ orders the two: if
 * dismiss runs first, no window is made. Releasing display_ is the only step dismiss takes to
 * remove the window.
 */
#include "capture/x11/stand_in_picture.h"

#include <xcb/xcb.h>

#include "capture/x11/compositor_settle.h"
#include "display/x11/window_pixels.h"
#include "display/x11/xcb_connection.h"

namespace torvane {

StandInPicture::StandInPicture() = default;

StandInPicture::~StandInPicture() = default;

RootCapture StandInPicture::captureAndShow() {
  auto display = std::make_unique<XcbConnection>();
  // Waits out any fade before the read, so that the picture does not hold a window already
  // closing.
  waitForCompositorToSettle(*display);
  RootCapture shot = capturePrimaryMonitor(*display);
  // Nothing read: no window is made, and display_ stays empty.
  if (shot.pixels.pixels.empty()) return shot;

  // The lock is taken only after the capture, so a dismiss is not held up by the settle wait.
  const std::lock_guard lock(mutex_);
  if (dismissed_) return shot;
  xcb_connection_t* connection = display->connection;
  const Rect& area = shot.area;
  const xcb_window_t window = xcb_generate_id(connection);
  // No background: until the pixels arrive the screen keeps what it shows, which is the same.
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, display->screen->root,
                    static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
                    static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(area.height),
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(connection, window);
  // If no pixel writer is found for the window, the window stays mapped without a background.
  if (const auto pixels = X11WindowPixels::forWindow(connection, window)) {
    pixels->put(shot.pixels, {0, 0, area.width, area.height});
  }
  // Kept open, so that the window lives until dismiss.
  display_ = std::move(display);
  return shot;
}

void StandInPicture::dismiss() {
  const std::lock_guard lock(mutex_);
  dismissed_ = true;
  // dismissed_ is set before the release, so a later captureAndShow returns without showing
  // anything.
  display_.reset();
}

}  // namespace torvane
