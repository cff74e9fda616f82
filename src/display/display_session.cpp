#include "display/display_session.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "display/wayland/ignored_event.h"

namespace torvane {

namespace {

struct WaylandCompositor {
  bool reachable = false;
  // It draws window frames itself when asked (xdg-decoration).
  bool drawsFrames = false;
};

void noteGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
    static_cast<WaylandCompositor*>(data)->drawsFrames = true;
  }
}

constexpr wl_registry_listener kRegistryListener{.global = noteGlobal,
                                                 .global_remove = kIgnoredEvent};

WaylandCompositor probeWayland() {
  WaylandCompositor compositor;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return compositor;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return compositor;
  compositor.reachable = true;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &compositor);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return compositor;
}

bool x11Reachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

}  // namespace

DisplaySession chooseDisplaySession() {
  const WaylandCompositor compositor = probeWayland();
  const bool wayland = compositor.reachable;
  const char* forced = std::getenv("QT_QPA_PLATFORM");
  const std::string_view platform = forced ? forced : "";

  if ((platform.empty() && wayland) || platform.starts_with("wayland")) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    // The compositor's output scale is the desktop's; a factor of the user's on top of it would
    // give the canvas device pixels that are not the output's.
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    // Where the compositor frames windows itself, the toolkit never draws frames of its own, but
    // asking whether it could starts OpenGL: by far the slowest step of showing the first window.
    if (compositor.drawsFrames) setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
    return {wayland, true};
  }
  if (!platform.empty() && platform != "xcb") return {true, wayland};
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return {x11Reachable(), wayland};
}

}  // namespace torvane
