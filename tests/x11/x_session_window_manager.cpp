// What the window manager makes of the windows on the X display: its active window and stacking
// order, what shows on top where, its task bar list, and the requests a task bar sends it.
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>

#include "x11/x_session.h"

namespace torvane::e2e {

namespace {

std::vector<Window> rootWindowList(Display* display, Window root, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<Window> windows;
  if (XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, 4096, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data) {
    const Window* list = reinterpret_cast<Window*>(data);
    windows.assign(list, list + count);
  }
  if (data) XFree(data);
  return windows;
}

}  // namespace

Window XSession::activeWindow() {
  const std::vector<Window> active = rootWindowList(display_, root_, "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active.front();
}

std::vector<Window> XSession::stackingOrder() {
  return rootWindowList(display_, root_, "_NET_CLIENT_LIST_STACKING");
}

// Whether the point, relative to `window`'s origin, lies within the window's shape: a window cut
// to a shape covers nothing outside it (the palette is cut where a box lies over it).
bool XSession::withinShape(Window window, int x, int y) {
  int count = 0, ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display_, window, ShapeBounding, &count, &ordering);
  if (!rectangles) return false;  // an empty shape
  bool within = false;
  for (int i = 0; i < count && !within; ++i) {
    const XRectangle& r = rectangles[i];
    within = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  }
  XFree(rectangles);
  return within;
}

Window XSession::topmostAt(int x, int y) {
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return 0;
  // Children come bottom first.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable ||
        a.c_class == InputOnly) {
      continue;
    }
    const int border = a.border_width;
    if (x >= a.x && x < a.x + a.width + 2 * border && y >= a.y && y < a.y + a.height + 2 * border &&
        withinShape(children[i], x - a.x - border, y - a.y - border)) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

bool XSession::shownWhole(Window client) {
  const WindowInfo frame = frameOf(client);
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const int x = frame.x + (frame.width - 1) * i / kSteps;
      const int y = frame.y + (frame.height - 1) * j / kSteps;
      // A frame with rounded corners (xfwm4's) is cut to a shape; outside it, it shows nothing.
      if (!withinShape(frame.id, x - frame.x, y - frame.y)) continue;
      if (topmostAt(x, y) != frame.id) return false;
    }
  }
  return true;
}

// An EWMH request about `window`, sent to the root where the window manager listens for it.
void XSession::askWindowManager(Window window, const char* request, long first, long second) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, request, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  flush();
}

void XSession::activate(Window window) {
  constexpr long kFromTaskBar = 2;  // the source: a pager or task bar
  askWindowManager(window, "_NET_ACTIVE_WINDOW", kFromTaskBar, CurrentTime);
}

void XSession::closeWindow(Window window) {
  constexpr long kFromTaskBar = 2;  // the source: a pager or task bar, as a user's close command
  askWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, kFromTaskBar);
}

bool XSession::inTaskbarList(Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  bool found = false;
  if (XGetWindowProperty(display_, root_, atom, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    const Window* list = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || list[i] == window;
  }
  if (data) XFree(data);
  if (!found) return false;
  // Listed by the window manager; a window that asks to skip the taskbar has no button there.
  const Atom stateAtom = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom skip = XInternAtom(display_, "_NET_WM_STATE_SKIP_TASKBAR", False);
  data = nullptr;
  bool skips = false;
  if (XGetWindowProperty(display_, window, stateAtom, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    const Atom* states = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) skips = skips || states[i] == skip;
  }
  if (data) XFree(data);
  return !skips;
}

}  // namespace torvane::e2e
