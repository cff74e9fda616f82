#pragma once

#include <functional>

namespace torvane {

// Work that would hold the interface up for longer than a frame, such as writing a 4K picture as
// PNG: `work` runs on a thread of its own and returns what then runs on the interface's thread.
void runInBackground(std::function<std::function<void()>()> work);

// Waits until no work runs in the background: the program's end calls it, so that a file the user
// asked to save is never cut off.
void waitForBackgroundWork();

}  // namespace torvane
