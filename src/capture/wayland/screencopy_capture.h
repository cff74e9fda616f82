#pragma once

#include <chrono>

#include "capture/capture_result.h"

namespace torvane {

// The primary output through the wlroots screencopy protocol (sway, Hyprland, river, labwc...), at
// its physical pixels and without the cursor. Opens its own Wayland connection and needs no
// toolkit, so it may run on any thread, before or while the application object starts. Every wait
// ends by `bound`.
CaptureResult captureWithScreencopy(std::chrono::milliseconds bound);

}  // namespace torvane
