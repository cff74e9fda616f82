#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>

#include "x11/x_session.h"

namespace torvane::e2e {

// A managed window of one colour that the test shows and takes away, as another program's.
class SolidWindow {
 public:
  SolidWindow(XSession& x, std::uint32_t rgb, const char* title) : x_(x), rgb_(rgb) {
    Display* d = x.display();
    id_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 400, 300, 0, 0, rgb);
    XStoreName(d, id_, title);
    XChangeProperty(d, id_, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title),
                    static_cast<int>(std::string(title).size()));
    XClassHint hint{const_cast<char*>("torvane-test"), const_cast<char*>("TorvaneTest")};
    XSetClassHint(d, id_, &hint);
    XMapWindow(d, id_);
    XSync(d, False);
  }
  ~SolidWindow() {
    XDestroyWindow(x_.display(), id_);
    XSync(x_.display(), False);
  }
  SolidWindow(const SolidWindow&) = delete;
  SolidWindow& operator=(const SolidWindow&) = delete;

  Window id() const { return id_; }
  // Its middle on the screen, once the window manager has placed it.
  Point middle() const {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(x_.display(), id_, DefaultRootWindow(x_.display()), 200, 150, &x, &y,
                          &child);
    return {x, y};
  }
  void unmap() {
    XUnmapWindow(x_.display(), id_);
    XSync(x_.display(), False);
  }
  // Draws its colour into it, as a program draws its window: a compositor may show a window
  // only once something was drawn into it (picom 12 does), not its background alone.
  void paint() {
    Display* d = x_.display();
    const GC gc = XCreateGC(d, id_, 0, nullptr);
    XSetForeground(d, gc, rgb_);
    XFillRectangle(d, id_, gc, 0, 0, 400, 300);
    XFreeGC(d, gc);
    XSync(d, False);
  }

 private:
  XSession& x_;
  std::uint32_t rgb_;
  Window id_ = 0;
};

}  // namespace torvane::e2e
