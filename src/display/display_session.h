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
// what the user forced with QT_QPA_PLATFORM. On Wayland the output's scale is the desktop's and
// every user scale override goes. On X11 the toolkit scales as the desktop says (Xft.dpi,
// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS), and the canvas keeps the server's pixels.
DisplaySession chooseDisplaySession();

}  // namespace torvane
