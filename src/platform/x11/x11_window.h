#pragma once

class QWidget;

namespace torvane {

// Gives the native window an empty title. The toolkit would show the program's name instead, but
// the window's taskbar button and caption are meant to read blank.
void showEmptyTitle(QWidget* window);

// Puts the unmanaged window `window` directly above `sibling` (above the frame the window manager
// drew around it), so that whatever the manager stacks over `sibling` also covers `window`.
void stackAbove(QWidget* window, QWidget* sibling);

// Asks the window manager, before `window` is first shown, to give it no taskbar or pager entry.
void keepOffTaskbar(QWidget* window);

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The widths of the frame the window manager will draw around `window`, asked before the window
// is first shown so that it can be sized to an exact outer size. All zero when no window manager
// answers (then nothing frames the window).
FrameExtents requestFrameExtents(QWidget* window);

// Waits until the X server has carried out every request sent so far, such as a window's first
// picture, so that work started next does not compete with it. Returns at once off X11.
void waitForDisplayServer();

}  // namespace torvane
