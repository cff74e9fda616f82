#pragma once

#include "capture/capture_result.h"
#include "capture/start_hand_over.h"

namespace torvane {

// Where the program's picture comes from, all in one place. The primary output at exactly its
// physical pixels, or why there is none: the picture taken at start where it stands for the
// screen, otherwise one taken now. A Wayland compositor without the screencopy protocol gives it
// through KWin's screenshot, or else the desktop's portal. Call before any window of ours shows.
CaptureResult captureScreenPicture(StartHandOver& start);

}  // namespace torvane
