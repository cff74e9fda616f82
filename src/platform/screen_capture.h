#pragma once

#include "platform/capture_result.h"

namespace torvane {

// Where the picture of the screen comes from. Inside a Wayland session it always comes from the
// compositor, even when the toolkit runs on XWayland, whose root window holds no desktop.
enum class CaptureSource { X11Root, WaylandScreencopy, WaylandPortal };

// The source for this session: a Wayland session takes the portal when TORVANE_WAYLAND_CAPTURE
// says "portal", and screencopy otherwise.
CaptureSource captureSourceForSession(bool waylandSession);

// Starts taking the picture on a connection of its own, before the toolkit is up, so that the
// capture overlaps the toolkit's start.
void beginScreenCapture(CaptureSource source);

// The primary output at its physical pixels (BMP file bytes, or pixels from the X server), or why
// there is none. Waits for a capture begun earlier; otherwise captures now. Call before any window
// of ours shows.
CaptureResult finishScreenCapture();

}  // namespace torvane
