#pragma once

#include "platform/capture_result.h"
#include "platform/early_capture.h"

namespace torvane {

// Takes over the capture begun before the toolkit started.
void adoptScreenCapture(EarlyCapture early);

// The primary output at its physical pixels, or why there is none. Waits for the capture begun
// earlier; otherwise captures now. Call before any window of ours shows.
CaptureResult finishScreenCapture();

// Takes away the picture shown while the toolkit started: once the window manager shows the
// overlay, or before anything else shows instead.
void dismissStandInPicture();

}  // namespace torvane
