#include "platform/screen_capture.h"

#include <chrono>
#include <optional>
#include <utility>

#include "platform/display.h"
#include "platform/wayland/kwin_screenshot.h"
#include "platform/wayland/portal_capture.h"
#include "platform/wayland/screencopy_capture.h"
#include "platform/x11/screen.h"

namespace torvane {

namespace {

using namespace std::chrono_literals;

// The portal may first ask the user for permission (GNOME does, once), so it gets time for a
// person to answer.
constexpr auto kPortalBound = 60s;

EarlyCapture& pending() {
  static EarlyCapture capture;
  return capture;
}

// A compositor without the screencopy protocol: KWin's own screenshot where KWin authorises the
// program, as its picture has no pointer in it; the desktop's portal otherwise (GNOME, or KWin
// refusing).
CaptureResult captureWithoutScreencopy() {
  CaptureResult shot = captureWithKWin(kKWinScreenshotBound);
  return shot.hasPicture() ? shot : captureWithPortal(kPortalBound);
}

CaptureResult captureNow(CaptureSource source) {
  switch (source) {
    case CaptureSource::WaylandScreencopy: {
      CaptureResult shot = captureWithScreencopy(kScreencopyBound);
      if (!shot.hasPicture() && shot.unsupported) return captureWithoutScreencopy();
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

void adoptScreenCapture(EarlyCapture early) { pending() = std::move(early); }

CaptureResult finishScreenCapture() {
  EarlyCapture& capture = pending();
  if (capture.root) {
    std::optional<CaptureResult> early = earlyRootCapture(std::move(*capture.root));
    capture.root.reset();
    if (early) return std::move(*early);
    // What it shows would be in the new picture.
    dismissStandInPicture();
  }
  if (!capture.screencopy) return captureNow(capture.source);
  CaptureResult shot = capture.screencopy->get();
  capture.screencopy.reset();
  if (!shot.hasPicture() && shot.unsupported) return captureWithoutScreencopy();
  return shot;
}

void dismissStandInPicture() {
  if (pending().standIn) pending().standIn->dismiss();
}

}  // namespace torvane
