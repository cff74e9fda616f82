/*
 * Chooses where the screen picture comes from and starts that capture on a thread of its own,
 * handing back futures that the caller waits on later.
 */
#include "platform/early_capture.h"

#include <cstdlib>
#include <string_view>

#include "platform/wayland/screencopy_capture.h"

namespace torvane {

CaptureSource captureSourceForSession(bool waylandSession) {
  if (!waylandSession) return CaptureSource::X11Root;
  const char* chosen = std::getenv("TORVANE_WAYLAND_CAPTURE");
  // Only the exact value "portal" picks the portal; any other value, or none, gives screencopy.
  if (chosen && std::string_view(chosen) == "portal") return CaptureSource::WaylandPortal;
  return CaptureSource::WaylandScreencopy;
}

EarlyCapture beginScreenCapture(CaptureSource source) {
  EarlyCapture capture;
  capture.source = source;
  // The portal gets no future here.
  if (source == CaptureSource::WaylandScreencopy) {
    capture.screencopy =
        std::async(std::launch::async, [] { return captureWithScreencopy(kScreencopyBound); });
  } else if (source == CaptureSource::X11Root) {
    capture.standIn = std::make_shared<StandInPicture>();
    capture.root = std::async(std::launch::async,
                              [standIn = capture.standIn] { return standIn->captureAndShow(); });
  }
  return capture;
}

}  // namespace torvane
