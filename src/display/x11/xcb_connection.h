#pragma once

#include <xcb/xcb.h>

namespace torvane {

// A connection of the caller's own to the X display named by DISPLAY, and its screen; `screen` is
// null when the display could not be reached. Closing it destroys every window made on it.
struct XcbConnection {
  xcb_connection_t* connection = nullptr;
  const xcb_screen_t* screen = nullptr;
  int screenNumber = 0;

  XcbConnection() {
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) return;
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && roots.rem; ++i) xcb_screen_next(&roots);
    if (roots.rem) screen = roots.data;
  }
  ~XcbConnection() { xcb_disconnect(connection); }
  XcbConnection(const XcbConnection&) = delete;
  XcbConnection& operator=(const XcbConnection&) = delete;
};

}  // namespace torvane
