#pragma once

#include <chrono>

#include "capture/capture_result.h"

namespace torvane {

// KWin hands over the picture within a frame or two once it has the request.
constexpr std::chrono::seconds kKWinScreenshotBound{5};

// The primary output through KWin's own screenshot interface (org.kde.KWin.ScreenShot2) at its
// physical pixels, without the pointer, as raw pixels over a pipe: no file, no PNG. KWin serves
// only the programs it authorises (a desktop file whose X-KDE-DBUS-Restricted-Interfaces names the
// interface and whose Exec is this executable). Where it refuses, where there is no KWin, and on
// any other failure the result holds no picture and another way should be tried. Needs a Qt
// application; waits on the calling thread, at most `bound` in all.
CaptureResult captureWithKWin(std::chrono::milliseconds bound);

// Why KWin, where it is the compositor, offers no screenshot interface at all; a result without
// an error where it offers one or where no KWin runs. KWin serves org.kde.KWin.ScreenShot2 only
// while it composites with OpenGL (KWin 6 gets OpenGL only from a DRM device), and KDE's
// screenshot portal asks KWin in turn, so that then no way gives a picture: the failure is
// KWinWithoutOpenGL. Asks KWin over the session bus; needs a Qt application.
CaptureResult kwinWithoutScreenshots();

}  // namespace torvane
