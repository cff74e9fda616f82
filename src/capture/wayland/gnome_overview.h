#pragma once

#include <chrono>

namespace torvane {

// GNOME's overview closes with an animation of about a quarter of a second, and users start the
// program from it: its name typed in the overview, then Return. A screenshot taken meanwhile
// would freeze the half-faded overview into the picture. The overview closing ends in under
// half a second even on a slow machine.
constexpr std::chrono::milliseconds kGnomeOverviewBound{1000};

// Waits while GNOME Shell says its overview is shown (org.gnome.Shell's OverviewActive, which
// stays true until its closing animation has ended), at most `bound`; returns at once where no
// GNOME Shell runs or the overview is not shown. Needs a Qt application; asks over the session
// bus on the calling thread and runs a local event loop between questions.
void waitForGnomeOverviewToClose(std::chrono::milliseconds bound);

}  // namespace torvane
