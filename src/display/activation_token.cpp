/*
 * Finds an xdg-activation token for a later start to hand on. A token in XDG_ACTIVATION_TOKEN is
 * used as it is. Otherwise a short Wayland connection of its own, apart from the toolkit's, binds
 * the activation global, requests a token and waits for it, then tears everything down.
 */
#include "display/activation_token.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "display/wayland/ignored_event.h"
#include "xdg-activation-v1-client-protocol.h"

namespace torvane {

namespace {

// `data` points at the activation pointer to fill; version 1 of the interface is bound.
void noteGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                std::uint32_t) {
  if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
    *static_cast<xdg_activation_v1**>(data) = static_cast<xdg_activation_v1*>(
        wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
  }
}

constexpr wl_registry_listener kRegistryListener{.global = noteGlobal,
                                                 .global_remove = kIgnoredEvent};

// Copies the token, since the string belongs to the event.
void keepToken(void* data, xdg_activation_token_v1*, const char* token) {
  *static_cast<std::string*>(data) = token;
}

constexpr xdg_activation_token_v1_listener kTokenListener{.done = keepToken};

// A token for no surface and no input event: the compositor decides what it is worth.
std::string compositorToken() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return {};
  std::string token;
  xdg_activation_v1* activation = nullptr;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &activation);
  // This first roundtrip delivers the globals, so `activation` is set, if the compositor offers
  // it, before it is used.
  wl_display_roundtrip(display);
  if (activation) {
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &kTokenListener, &token);
    xdg_activation_token_v1_commit(request);
    // The second roundtrip waits for the done event; if none arrives, the token stays empty.
    wl_display_roundtrip(display);
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return token;
}

}  // namespace

std::string activationTokenToHandOn(bool wayland) {
  if (!wayland) return {};
  const char* given = std::getenv("XDG_ACTIVATION_TOKEN");
  // An empty variable counts as none given.
  if (given && *given) return given;
  return compositorToken();
}

}  // namespace torvane
