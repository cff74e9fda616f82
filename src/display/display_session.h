#pragma once

namespace torvane {

struct DisplaySession {
  bool reachable = false;  // the toolkit will find a display
  // The desktop is a Wayland session, whether the toolkit runs there natively or on XWayland:
  // then only the compositor can picture the screen.
  bool wayland = false;
};

// Chooses the toolkit's platform before the application object exists (it aborts with a core dump
// on a display it cannot reach): Wayland natively where a compositor answers, X11 otherwise, or
// what the user forced with QT_QPA_PLATFORM. Canvas pixels must be physical pixels, so every
// user scale override goes; X11 gets no scaling at all, while on Wayland the toolkit keeps the
// output's scale and the canvas draws at device pixels.
DisplaySession chooseDisplaySession();

}  // namespace torvane
