/*
 * Drives a pointer device of the test's own on a Wayland compositor through the wlr
 * virtual-pointer protocol. The constructor connects to the display the environment names, binds
 * the manager and the first seat the registry announces, and creates the pointer. Each motion or
 * button is followed by a frame and a round trip, so the compositor has handled the event by the
 * time the call returns. The destructor releases the objects and does one round trip before it
 * disconnects.
 */
#include "sway/virtual_pointer.h"

#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace torvane::e2e {

namespace {

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto* globals = static_cast<VirtualPointer::Globals*>(data);
  // Both globals are bound at version 1, and only the first seat announced is kept.
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

}  // namespace

VirtualPointer::VirtualPointer(int width, int height) : width_(width), height_(height) {
  display_ = wl_display_connect(nullptr);
  if (!display_) throw std::runtime_error("no Wayland display: run the tests via with-wayland.sh");
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, &globals_);
  // One round trip is enough for the registry's initial globals to arrive and for onGlobal to bind
  // them, so the check below sees the result.
  wl_display_roundtrip(display_);
  if (!globals_.manager) {
    wl_display_disconnect(display_);
    throw std::runtime_error("the compositor offers no virtual pointer");
  }
  pointer_ =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals_.manager, globals_.seat);
  sync();
}

VirtualPointer::~VirtualPointer() {
  if (pointer_) zwlr_virtual_pointer_v1_destroy(pointer_);
  zwlr_virtual_pointer_manager_v1_destroy(globals_.manager);
  if (globals_.seat) wl_seat_destroy(globals_.seat);
  wl_registry_destroy(registry_);
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

std::uint32_t VirtualPointer::now() const {
  // Milliseconds of the steady clock, truncated to 32 bits, serve as event timestamps, so the
  // value wraps about every 49.7 days.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void VirtualPointer::sync() {
  if (wl_display_roundtrip(display_) < 0) throw std::runtime_error("the compositor went away");
}

void VirtualPointer::moveTo(int x, int y) { moveWithin(x, y, width_, height_); }

void VirtualPointer::moveWithin(int x, int y, int width, int height) {
  // The compositor scales (x, y) within width by height onto the layout. For example,
  // moveWithin(1920, 1080, 3840, 2160) over a 1920 x 1080 layout lands at its centre.
  zwlr_virtual_pointer_v1_motion_absolute(
      pointer_, now(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
      static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  // The frame closes the motion as one pointer event before sync waits for it to be handled.
  zwlr_virtual_pointer_v1_frame(pointer_);
  sync();
}

void VirtualPointer::button(std::uint32_t code, bool pressed) {
  zwlr_virtual_pointer_v1_button(
      pointer_, now(), code,
      pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(pointer_);
  sync();
}

}  // namespace torvane::e2e
