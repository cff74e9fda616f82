#include "capture/start_hand_over.h"

#include <cstdlib>
#include <future>
#include <string_view>

#include "capture/wayland/screencopy_capture.h"
#include "capture/x11/root_capture.h"
#include "capture/x11/stand_in_picture.h"

namespace torvane {

struct StartHandOver::State {
  CaptureSource source = CaptureSource::X11Root;
  std::optional<std::future<CaptureResult>> screencopy;
  std::optional<std::future<RootCapture>> root;
  std::shared_ptr<StandInPicture> standIn;

  void dismissStandIn() {
    if (standIn) standIn->dismiss();
  }
};

CaptureSource captureSourceForSession(bool waylandSession) {
  if (!waylandSession) return CaptureSource::X11Root;
  const char* chosen = std::getenv("TORVANE_WAYLAND_CAPTURE");
  // Any other value, or none, selects screencopy.
  if (chosen && std::string_view(chosen) == "portal") return CaptureSource::WaylandPortal;
  return CaptureSource::WaylandScreencopy;
}

StartHandOver::StartHandOver(CaptureSource source) : state_(std::make_unique<State>()) {
  state_->source = source;
  if (source == CaptureSource::WaylandScreencopy) {
    state_->screencopy =
        std::async(std::launch::async, [] { return captureWithScreencopy(kScreencopyBound); });
  } else if (source == CaptureSource::X11Root) {
    state_->standIn = std::make_shared<StandInPicture>();
    state_->root = std::async(std::launch::async,
                              [standIn = state_->standIn] { return standIn->captureAndShow(); });
  }
}

StartHandOver::~StartHandOver() = default;

CaptureSource StartHandOver::source() const { return state_->source; }

std::optional<CaptureResult> StartHandOver::takeEarlyPicture(const Rect& primary,
                                                             ScreenSize pixels) {
  if (state_->screencopy) {
    // get blocks until the thread has finished.
    CaptureResult shot = state_->screencopy->get();
    state_->screencopy.reset();
    return shot;
  }
  if (!state_->root) return std::nullopt;
  RootCapture shot = state_->root->get();
  state_->root.reset();
  const Rect& area = shot.area;
  // The X11 picture is used only when its area equals the primary output exactly and the canvas
  // has the same size. For example, a 3840 x 2160 primary with a 1920 x 1080 canvas is refused.
  if (shot.pixels.pixels.empty() || area.x != primary.x || area.y != primary.y ||
      area.width != primary.width || area.height != primary.height ||
      pixels.width != primary.width || pixels.height != primary.height) {
    state_->dismissStandIn();
    return std::nullopt;
  }
  CaptureResult result;
  result.pixels = std::move(shot.pixels);
  return result;
}

void StartHandOver::dismissStandIn() { state_->dismissStandIn(); }

}  // namespace torvane
