#pragma once

#include <chrono>

#include "capture/capture_result.h"

namespace torvane {

// The primary screen through the desktop's screenshot portal (org.freedesktop.portal.Screenshot,
// served by GNOME, KDE and the wlroots backend alike), non-interactive, at its physical pixels.
// Needs a Qt application object and runs a local event loop on the calling thread until the portal
// answers or `bound` passes. Where a QGuiApplication knows the screens, a picture of the whole
// desktop is cut down to the primary screen; otherwise the picture is kept whole.
CaptureResult captureWithPortal(std::chrono::milliseconds bound);

}  // namespace torvane
