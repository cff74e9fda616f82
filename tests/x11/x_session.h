#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/desktop_session.h"

namespace torvane::e2e {

struct WindowInfo {
  Window id = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool overrideRedirect = false;
  std::string title;
};

struct Monitor {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool primary = false;
};

struct CursorShot {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint32_t> argb;  // premultiplied, as the server keeps it
};

// The test's own connection to the X display that test.sh started: real input through XTest,
// real pixels read back from the screen.
class XSession : public DesktopSession {
 public:
  XSession();
  ~XSession() override;

  Display* display() const { return display_; }
  int screenWidth() const;
  int screenHeight() const;
  // The RandR monitors; the primary one is the first monitor when none is marked primary.
  std::vector<Monitor> monitors() const;
  Monitor primaryMonitor() const;

  // Paints the root window with `pixels` (screen size), the desktop under every window, and names
  // it the wallpaper that compositors draw (_XROOTPMAP_ID); also the desktop window, if any.
  void setDesktop(const Pixels& pixels);
  // Shows the desktop in a window of the desktop type as well, below every other window, as the
  // window managers that draw a background of their own over the root (mutter, KWin) need.
  Window useDesktopWindow();
  Pixels grabScreen() override;
  Pixels grabArea(int left, int top, int width, int height);

  void moveMouse(int x, int y) override;
  void pressButton() override;
  // Presses and releases the right button at (x, y).
  void rightClick(int x, int y);
  void releaseButton() override;
  void pressKey(const std::string& name) override;
  void pressKeys(const std::vector<std::string>& names) override;
  void typeText(const std::string& ascii);

  // Viewable top-level windows (managed or override-redirect) that belong to process `pid`.
  std::vector<WindowInfo> windowsOf(pid_t pid);
  std::optional<WindowInfo> waitForWindow(pid_t pid,
                                          const std::function<bool(const WindowInfo&)>& match,
                                          std::chrono::milliseconds timeout);
  // Viewable docks (panels, bars such as i3bar), whose live content no picture keeps.
  std::vector<WindowInfo> panels();
  // The frame the window manager drew around the managed window `client`, border included; the
  // client itself when nothing frames it.
  WindowInfo frameOf(Window client);
  // The window manager's active window and its stacking order of managed windows, bottom first.
  Window activeWindow();
  // The window that has the keyboard, also where no window manager knows it (the palette).
  Window inputFocus();
  std::vector<Window> stackingOrder();
  // The top-level window (a frame, or an override-redirect window) that the X server shows on
  // top at the screen point: the one the user sees and clicks there.
  Window topmostAt(int x, int y);
  // Whether no other window covers any part of the managed window `client` or its frame.
  bool shownWhole(Window client);
  // Asks the window manager to activate `window`, as a task bar does when the user picks it.
  void activate(Window window);
  // Asks the window manager to close `window` (the close command of its frame).
  void closeWindow(Window window);
  CursorShot cursor();
  bool inTaskbarList(Window window);

 private:
  std::vector<WindowInfo> windowsWhere(const std::function<bool(Window)>& wanted);
  void askWindowManager(Window window, const char* request, long first, long second);
  bool withinShape(Window window, int x, int y);
  void flush();
  Display* display_;
  Window root_;
  Pixmap desktopPixmap_ = 0;
  Window desktopWindow_ = 0;
};

}  // namespace torvane::e2e
