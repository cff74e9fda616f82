/*
 * Connects to the Wayland display, finds KWin's fake-input global through the registry, and sends
 * pointer, button and key events through it. Every sending method ends with a roundtrip, so KWin
 * has handled the event before the call returns. The constructor must bind, check the version,
 * authenticate and sync in that order before any event is sent.
 */
#include "kde/fake_input.h"

#include <wayland-client.h>

#include <cstring>
#include <stdexcept>

#include "fake-input-client-protocol.h"

namespace torvane::e2e {

namespace {

// Version 4 brings keys; 3 absolute pointer motion.
constexpr std::uint32_t kWantedVersion = 4;

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  // Other globals are ignored; `data` points at the caller's input_, which the bind fills. The
  // bound version is the lower of the offered and wanted ones: offered 5 binds 4, and offered 3
  // binds 3, which the constructor then refuses.
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0) return;
  *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
      wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                       version < kWantedVersion ? version : kWantedVersion));
}

// Removals are ignored.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// The state values the button and key requests send.
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kReleased = 0;

}  // namespace

FakeInput::FakeInput() {
  display_ = wl_display_connect(nullptr);
  if (!display_) throw std::runtime_error("no Wayland display: run the tests via with-kde.sh");
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, &input_);
  // The roundtrip makes the registry announce its globals, so onGlobal has run before input_ is
  // checked.
  wl_display_roundtrip(display_);
  if (!input_ || org_kde_kwin_fake_input_get_version(input_) < kWantedVersion) {
    // A constructor that throws gets no destructor call, so the connection is closed here.
    wl_display_disconnect(display_);
    throw std::runtime_error("KWin offers no fake input of version 4");
  }
  // Authentication goes first, and the sync confirms KWin has handled it before the first event.
  org_kde_kwin_fake_input_authenticate(input_, "torvane tests", "drives the program under test");
  sync();
}

FakeInput::~FakeInput() {
  // Version 4 has no destroy request (version 5 added one, and newer protocol files generate a
  // destroy function that sends it, which KWin answers by closing the connection): only the proxy
  // goes.
  wl_proxy_destroy(reinterpret_cast<wl_proxy*>(input_));
  wl_registry_destroy(registry_);
  // The roundtrip sends the queued destroy requests before the connection closes.
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

void FakeInput::sync() {
  // A negative result means the connection failed.
  if (wl_display_roundtrip(display_) < 0) throw std::runtime_error("KWin went away");
}

void FakeInput::moveTo(int x, int y) {
  // Coordinates go as Wayland fixed-point values converted from whole pixels.
  org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_int(x),
                                                  wl_fixed_from_int(y));
  sync();
}

void FakeInput::button(std::uint32_t code, bool pressed) {
  org_kde_kwin_fake_input_button(input_, code, pressed ? kPressed : kReleased);
  sync();
}

void FakeInput::key(std::uint32_t code, bool pressed) {
  org_kde_kwin_fake_input_keyboard_key(input_, code, pressed ? kPressed : kReleased);
  sync();
}

}  // namespace torvane::e2e
