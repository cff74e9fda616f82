#pragma once

#include <functional>

namespace torvane {

// Makes SIGTERM, SIGINT and SIGHUP run `onSignal` on the user-interface thread, from the event
// loop (also from a nested one), instead of killing the process outright. Call once, with the
// application object in place and before any library can install handlers of its own.
void handleTerminationSignals(std::function<void()> onSignal);

// Has the signals run `onSignal` from now on, and gives what they ran until now.
std::function<void()> replaceTerminationRoutine(std::function<void()> onSignal);

}  // namespace torvane
