#include "display/wayland/output_scale.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "display/wayland/ignored_event.h"
#include "display/wayland/output_description.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

namespace torvane {

namespace {

struct Probe {
  FractionalOutput found;
  bool seenOutput = false;
  wl_output* output = nullptr;
  OutputDescription description;
};

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t version) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto* probe = static_cast<Probe*>(data);
  FractionalOutput& f = probe->found;
  const std::string_view kind = interface;
  // The toolkit takes the first output announced as its primary screen. Released at once: the
  // compositor names every binding of an output in the toolkit's surface events, and the toolkit
  // takes each for one of its own. Release needs version 3.
  if (kind == wl_output_interface.name && !probe->seenOutput) {
    probe->seenOutput = true;
    if (version < 3) return;
    probe->output = bind<wl_output>(registry, name, wl_output_interface, 3);
    wl_output_add_listener(probe->output, &kOutputDescriptionListener, &probe->description);
  } else if (kind == wl_compositor_interface.name && version >= 4) {
    // Version 4 takes damage in buffer pixels.
    f.compositor = bind<wl_compositor>(registry, name, wl_compositor_interface, 4);
  } else if (kind == wl_subcompositor_interface.name) {
    f.subcompositor = bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, 1);
  } else if (kind == wl_shm_interface.name) {
    f.shm = bind<wl_shm>(registry, name, wl_shm_interface, 1);
  } else if (kind == wp_viewporter_interface.name) {
    f.viewporter = bind<wp_viewporter>(registry, name, wp_viewporter_interface, 1);
  } else if (kind == wp_fractional_scale_manager_v1_interface.name) {
    f.fractionalScale = bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, 1);
  }
}

constexpr wl_registry_listener kRegistryListener{.global = onGlobal,
                                                 .global_remove = kIgnoredEvent};

std::string scaleText(double scale) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", scale);
  return text;
}

std::string sizeText(ScreenSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string obstacleOf(const FractionalOutput& f) {
  const std::string needs = "the output's scale of " + scaleText(f.scale) + " needs the ";
  if (!f.compositor || !f.subcompositor || !f.shm) {
    return needs + "compositor's sub-surfaces and shared memory, which it does not offer";
  }
  if (!f.viewporter) return needs + "compositor's wp_viewporter, which it does not offer";
  // A logical size that is not whole is rounded by the compositor: no surface then covers the
  // output's pixels one to one.
  const double across = static_cast<double>(f.pixels.width) / f.logical.width;
  const double down = static_cast<double>(f.pixels.height) / f.logical.height;
  if (std::abs(across - down) > 1e-9) {
    return "the output's " + sizeText(f.pixels) +
           " pixels make no whole number of the compositor's units at its scale (it rounds them "
           "to " +
           sizeText(f.logical) +
           "), so no window covers them pixel for pixel; choose a scale that divides the "
           "output's width and height";
  }
  return {};
}

// Gives up the interfaces where the canvas cannot use them.
void releaseGlobals(FractionalOutput& f) {
  if (f.compositor) wl_compositor_destroy(f.compositor);
  if (f.subcompositor) wl_subcompositor_destroy(f.subcompositor);
  if (f.shm) wl_shm_destroy(f.shm);
  if (f.viewporter) wp_viewporter_destroy(f.viewporter);
  if (f.fractionalScale) wp_fractional_scale_manager_v1_destroy(f.fractionalScale);
  f.compositor = nullptr;
  f.subcompositor = nullptr;
  f.shm = nullptr;
  f.viewporter = nullptr;
  f.fractionalScale = nullptr;
}

// The interfaces the canvas keeps go to the toolkit's own queue, which its event loop dispatches:
// the events of everything made from them then reach the canvas on the user-interface thread.
void keepGlobals(FractionalOutput& f) {
  for (void* kept : {static_cast<void*>(f.compositor), static_cast<void*>(f.subcompositor),
                     static_cast<void*>(f.shm), static_cast<void*>(f.viewporter),
                     static_cast<void*>(f.fractionalScale)}) {
    if (kept) wl_proxy_set_queue(static_cast<wl_proxy*>(kept), nullptr);
  }
}

std::optional<FractionalOutput> probeOutput() {
  if (QGuiApplication::platformName() != QLatin1String("wayland")) return std::nullopt;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!native || !screen) return std::nullopt;
  // The screen's ratio is the output's whole scale, the compositor's rounded up (Qt 6.4 and 6.8
  // alike), so a fractional scale above one shows as two or more; at one there is nothing to
  // ask, and the start pays nothing.
  if (screen->devicePixelRatio() < 2) return std::nullopt;
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  if (!display) return std::nullopt;

  // A queue of our own, so that the round trips here dispatch none of the toolkit's events.
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
  wl_registry* registry = wl_display_get_registry(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  Probe probe;
  wl_registry_add_listener(registry, &kRegistryListener, &probe);
  // The globals, then what the bound output says of itself.
  wl_display_roundtrip_queue(display, queue);
  wl_display_roundtrip_queue(display, queue);

  FractionalOutput& f = probe.found;
  f.display = display;
  const ScreenSize mode = probe.description.currentMode;
  const bool quarterTurn = probe.description.transform % 2 == 1;
  f.pixels = quarterTurn ? ScreenSize{mode.height, mode.width} : mode;
  f.logical = {screen->geometry().width(), screen->geometry().height()};
  const qreal ratio = screen->devicePixelRatio();
  const bool known =
      f.pixels.width > 0 && f.pixels.height > 0 && f.logical.width > 0 && f.logical.height > 0;
  const bool whole = std::lround(f.logical.width * ratio) == f.pixels.width &&
                     std::lround(f.logical.height * ratio) == f.pixels.height;
  const bool fractional = known && !whole;
  if (fractional) {
    f.scale = static_cast<double>(f.pixels.height) / f.logical.height;
    f.obstacle = obstacleOf(f);
  }
  if (fractional && f.obstacle.empty()) {
    keepGlobals(f);
  } else {
    releaseGlobals(f);
  }
  if (probe.output) wl_output_release(probe.output);
  wl_registry_destroy(registry);
  wl_event_queue_destroy(queue);
  if (!fractional) return std::nullopt;
  return f;
}

}  // namespace

const FractionalOutput* fractionalOutput() {
  static const std::optional<FractionalOutput> output = probeOutput();
  return output ? &*output : nullptr;
}

std::string scaledOutputCause() {
  if (QGuiApplication::platformName() != QLatin1String("wayland")) {
    return "Torvane runs on XWayland, whose screen the compositor scales to the output's pixels; "
           "start it as a Wayland client (without QT_QPA_PLATFORM=xcb)";
  }
  const FractionalOutput* output = fractionalOutput();
  if (!output) return "the toolkit's screen does not match the output";
  if (!output->obstacle.empty()) return output->obstacle;
  // The canvas could show the output's pixels, but the picture is not of them.
  std::string cause = "at the output's scale of " + scaleText(output->scale) +
                      " the screenshot service gave a scaled picture instead of the output's " +
                      sizeText(output->pixels) + " pixels";
  const char* capture = std::getenv("TORVANE_WAYLAND_CAPTURE");
  if (capture && std::string_view(capture) == "portal") {
    cause +=
        " (the wlroots portal does); without TORVANE_WAYLAND_CAPTURE=portal Torvane takes "
        "the picture through screencopy";
  }
  return cause;
}

}  // namespace torvane
