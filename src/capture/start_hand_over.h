#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "capture/capture_result.h"
#include "core/screen_geometry.h"

namespace torvane {

// Where the picture of the screen comes from. Inside a Wayland session it always comes from the
// compositor, even when the toolkit runs on XWayland, whose root window holds no desktop.
enum class CaptureSource { X11Root, WaylandScreencopy, WaylandPortal };

// The compositor answers a screencopy within a frame or two.
constexpr std::chrono::seconds kScreencopyBound{5};

// The source for this session: a Wayland session takes the portal when TORVANE_WAYLAND_CAPTURE
// says "portal", and screencopy otherwise.
CaptureSource captureSourceForSession(bool waylandSession);

// The start's picture of the screen on its way from the launcher to the program: the capture
// begun before the toolkit loads, on a thread and a display connection of its own, and on X11 the
// stand-in window that shows the picture meanwhile. It alone takes the stand-in away, once the
// program's window shows the picture, once anything else has to be seen, or once its picture
// turns out not to stand for the screen. Free of the toolkit: the launcher makes it and hands it
// to the program's library as an opaque pointer. The portal's capture needs the toolkit and is
// not begun here.
class StartHandOver {
 public:
  explicit StartHandOver(CaptureSource source);
  ~StartHandOver();
  StartHandOver(const StartHandOver&) = delete;
  StartHandOver& operator=(const StartHandOver&) = delete;

  CaptureSource source() const;

  // Waits for the capture begun at start and gives it once: a screencopy's result as it is, or the
  // X11 picture where its monitor is the primary output `primary`, in the server's pixels, and
  // the canvas is as large (`pixels`). Nothing when no capture was begun, it was taken already,
  // or the X11 picture does not fit; then the stand-in goes, as the new picture would show it.
  std::optional<CaptureResult> takeEarlyPicture(const Rect& primary, ScreenSize pixels);

  // Takes the stand-in away: the program's own window shows the picture now, or something else
  // has to be seen (the palette, a refusal).
  void dismissStandIn();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace torvane
