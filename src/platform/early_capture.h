#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "platform/capture_result.h"
#include "platform/x11/root_capture.h"
#include "platform/x11/stand_in_picture.h"

namespace torvane {

// Where the picture of the screen comes from. Inside a Wayland session it always comes from the
// compositor, even when the toolkit runs on XWayland, whose root window holds no desktop.
enum class CaptureSource { X11Root, WaylandScreencopy, WaylandPortal };

// The compositor answers a screencopy within a frame or two.
constexpr std::chrono::seconds kScreencopyBound{5};

// The source for this session: a Wayland session takes the portal when TORVANE_WAYLAND_CAPTURE
// says "portal", and screencopy otherwise.
CaptureSource captureSourceForSession(bool waylandSession);

// A capture begun before the toolkit is loaded, on a thread and a display connection of its own,
// so that it overlaps the toolkit's start. The portal's capture needs the toolkit and waits.
struct EarlyCapture {
  CaptureSource source = CaptureSource::X11Root;
  std::optional<std::future<CaptureResult>> screencopy;
  std::optional<std::future<RootCapture>> root;
  // Shows the X11 picture while the toolkit starts.
  std::shared_ptr<StandInPicture> standIn;
};

EarlyCapture beginScreenCapture(CaptureSource source);

}  // namespace torvane
