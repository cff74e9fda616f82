#include "capture/screen_capture.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "capture/wayland/gnome_overview.h"
#include "capture/wayland/kwin_screenshot.h"
#include "capture/wayland/portal_capture.h"
#include "capture/wayland/screencopy_capture.h"
#include "capture/x11/screen.h"
#include "display/display.h"

namespace torvane {

namespace {

using namespace std::chrono_literals;

// GNOME's portal first asks the user whether Torvane may take screenshots. It waits 25 s for the
// answer (the bus's default call timeout), then drops the request and never answers; the rest
// covers taking the picture after an answer in the last moment.
constexpr auto kPortalBound = 30s;

// The desktop's portal, once GNOME's overview has closed. Where KWin runs without a screenshot
// interface, KDE's portal fails for want of KWin's, and the user is told of KWin rather than of
// the portal.
CaptureResult captureWithDesktopPortal() {
  waitForGnomeOverviewToClose(kGnomeOverviewBound);
  CaptureResult shot = captureWithPortal(kPortalBound);
  if (shot.hasPicture()) return shot;
  CaptureResult kwin = kwinWithoutScreenshots();
  return kwin.error.empty() ? shot : kwin;
}

// A compositor without the screencopy protocol: KWin's own screenshot where KWin authorises the
// program, as its picture has no pointer in it; the desktop's portal otherwise (GNOME, or KWin
// refusing).
CaptureResult captureWithoutScreencopy() {
  CaptureResult shot = captureWithKWin(kKWinScreenshotBound);
  return shot.hasPicture() ? shot : captureWithDesktopPortal();
}

CaptureResult captureNow(CaptureSource source) {
  switch (source) {
    case CaptureSource::WaylandScreencopy:
      return captureWithScreencopy(kScreencopyBound);
    case CaptureSource::WaylandPortal:
      return captureWithDesktopPortal();
    case CaptureSource::X11Root:
      break;
  }
  CaptureResult shot;
  shot.pixels = captureScreen();
  if (shot.pixels.pixels.empty()) shot.error = "the X server gave no picture of the screen";
  return shot;
}

// Why the picture cannot stand for the screen, or nothing. A picture of another size than the
// output would show a shifted, partial or resampled desktop: that happens at an output scale the
// toolkit cannot show pixel for pixel.
std::string unusablePicture(const CaptureResult& shot, ScreenSize pixels) {
  if (!shot.error.empty()) return shot.error;
  if (!shot.hasPicture()) return "no picture of the screen came";
  const RasterImage& picture = shot.pixels;
  if (picture.width != pixels.width || picture.height != pixels.height) {
    return "the picture of the screen is " + std::to_string(picture.width) + " x " +
           std::to_string(picture.height) + " pixels but the screen is " +
           std::to_string(pixels.width) + " x " + std::to_string(pixels.height) + "; " +
           scaledPictureCause();
  }
  return {};
}

}  // namespace

CaptureResult captureScreenPicture(StartHandOver& start) {
  const ScreenSize pixels = primaryPixels();
  std::optional<CaptureResult> shot = start.takeEarlyPicture(primaryServerArea(), pixels);
  if (!shot) shot = captureNow(start.source());
  if (!shot->hasPicture() && shot->unsupported) shot = captureWithoutScreencopy();
  if (std::string failure = unusablePicture(*shot, pixels); !failure.empty()) {
    shot->pixels = RasterImage();
    shot->error = std::move(failure);
  }
  return std::move(*shot);
}

}  // namespace torvane
