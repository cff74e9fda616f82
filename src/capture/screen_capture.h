#pragma once

#include "capture/capture_result.h"
#include "capture/start_hand_over.h"

namespace torvane {

// The primary output at its physical pixels, or why there is none: the picture taken at start
// where it stands for the screen, otherwise one taken now. Call before any window of ours shows.
CaptureResult finishScreenCapture(StartHandOver& start);

}  // namespace torvane
