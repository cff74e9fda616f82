#include "platform/screen_capture.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string_view>

#include "platform/display.h"
#include "platform/wayland/portal_capture.h"
#include "platform/wayland/screencopy_capture.h"
#include "platform/x11/root_capture.h"
#include "platform/x11/screen.h"

namespace torvane {

namespace {

using namespace std::chrono_literals;

// The compositor answers a screencopy within a frame or two. The portal may first ask the user
// for permission (GNOME does, once), so it gets time for a person to answer.
constexpr auto kScreencopyBound = 5s;
constexpr auto kPortalBound = 60s;

struct PendingCapture {
  CaptureSource source = CaptureSource::X11Root;
  std::optional<std::future<CaptureResult>> screencopy;
  std::optional<std::future<RootCapture>> root;
};

PendingCapture& pending() {
  static PendingCapture capture;
  return capture;
}

CaptureResult captureNow(CaptureSource source) {
  switch (source) {
    case CaptureSource::WaylandScreencopy: {
      CaptureResult shot = captureWithScreencopy(kScreencopyBound);
      // A compositor without the screencopy protocol (GNOME, KDE) still serves the portal.
      if (!shot.hasPicture() && shot.unsupported) return captureWithPortal(kPortalBound);
      return shot;
    }
    case CaptureSource::WaylandPortal:
      return captureWithPortal(kPortalBound);
    case CaptureSource::X11Root:
      break;
  }
  CaptureResult shot;
  shot.pixels = captureScreen();
  if (shot.pixels.pixels.empty()) shot.error = "the X server gave no picture of the screen";
  return shot;
}

// The early picture stands for the screen only where its monitor is the toolkit's primary screen,
// at one device pixel to one pixel.
std::optional<CaptureResult> earlyRootCapture(std::future<RootCapture> early) {
  RootCapture shot = early.get();
  const Rect primary = primaryArea();
  const ScreenSize pixels = primaryPixels();
  const Rect& area = shot.area;
  if (shot.pixels.pixels.empty() || area.x != primary.x || area.y != primary.y ||
      area.width != primary.width || area.height != primary.height ||
      pixels.width != primary.width || pixels.height != primary.height) {
    return std::nullopt;
  }
  CaptureResult result;
  result.pixels = std::move(shot.pixels);
  return result;
}

}  // namespace

CaptureSource captureSourceForSession(bool waylandSession) {
  if (!waylandSession) return CaptureSource::X11Root;
  const char* chosen = std::getenv("TORVANE_WAYLAND_CAPTURE");
  if (chosen && std::string_view(chosen) == "portal") return CaptureSource::WaylandPortal;
  return CaptureSource::WaylandScreencopy;
}

void beginScreenCapture(CaptureSource source) {
  PendingCapture& capture = pending();
  capture.source = source;
  if (source == CaptureSource::WaylandScreencopy) {
    capture.screencopy =
        std::async(std::launch::async, [] { return captureWithScreencopy(kScreencopyBound); });
  } else if (source == CaptureSource::X11Root) {
    capture.root = std::async(std::launch::async, capturePrimaryMonitor);
  }
}

CaptureResult finishScreenCapture() {
  PendingCapture& capture = pending();
  if (capture.root) {
    std::optional<CaptureResult> early = earlyRootCapture(std::move(*capture.root));
    capture.root.reset();
    if (early) return std::move(*early);
  }
  if (!capture.screencopy) return captureNow(capture.source);
  CaptureResult shot = capture.screencopy->get();
  capture.screencopy.reset();
  if (!shot.hasPicture() && shot.unsupported) return captureWithPortal(kPortalBound);
  return shot;
}

}  // namespace torvane
