/*
 * Picks the toolkit's platform before the toolkit loads, by probing whether a Wayland compositor
 * and an X server answer and then setting the variables the toolkit reads.
 */
#include "platform/display_session.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace torvane {

namespace {

bool waylandReachable() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // A connection is tried only when WAYLAND_DISPLAY is set and non-empty.
  if (!name || !*name) return false;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  wl_display_disconnect(display);
  return true;
}

bool x11Reachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect hands back a connection object even when it fails, so its error state decides, and
  // it is disconnected either way.
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

}  // namespace

DisplaySession chooseDisplaySession() {
  // User scale overrides are removed before the toolkit can read them.
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  const bool wayland = waylandReachable();
  const char* forced = std::getenv("QT_QPA_PLATFORM");
  const std::string_view platform = forced ? forced : "";

  // Wayland is taken when nothing is forced and a compositor answers, or when the forced name
  // starts with "wayland"; "wayland-egl", for example, is narrowed to "wayland".
  if ((platform.empty() && wayland) || platform.starts_with("wayland")) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    return {wayland, true};
  }
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // A forced platform other than xcb is kept, and it is reported reachable without a probe.
  if (!platform.empty() && platform != "xcb") return {true, wayland};
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return {x11Reachable(), wayland};
}

}  // namespace torvane
