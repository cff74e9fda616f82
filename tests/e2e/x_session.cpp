/*
 * Wraps one Xlib connection for end-to-end tests: it paints a chosen picture as the root
 * background, reads screen pixels back, injects mouse and key input through XTest, and inspects
 * windows through EWMH properties, the window tree and shape rectangles. The constructor opens the
 * display named by the environment and installs an error handler that ignores X errors, so
 * requests on windows that vanish mid-search just report failure. Input methods flush and pause
 * after sending, so events take effect before the next step. setDesktop and useDesktopWindow share
 * the desktop pixmap, and the destructor frees both before closing the display.
 */
#include "e2e/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace torvane::e2e {

namespace {

// How long each injected mouse or key event is given to take effect before the next one.
constexpr auto kInputSettle = std::chrono::milliseconds(30);

// Reads the first item of a CARDINAL property; Xlib returns format-32 data as an array of long,
// hence the long read. Gives nothing when the property is absent, of another type, or empty.
std::optional<long> cardinalProperty(Display* display, Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, False);
  // A length of 1 asks for a single 32-bit item.
  if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success ||
      !data || count == 0) {
    if (data) XFree(data);
    return std::nullopt;
  }
  const long value = *reinterpret_cast<long*>(data);
  XFree(data);
  return value;
}

// Reads up to 1024 32-bit units (4096 bytes) of the UTF-8 _NET_WM_NAME; for format-8 data count is
// the byte count. A missing or differently typed name gives an empty string.
std::string titleOf(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::string title;
  if (XGetWindowProperty(display, window, atom, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return title;
}

// Returning instead of exiting lets a failing request just yield its failure result to the caller.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display: run the end-to-end tests via test.sh");
  root_ = DefaultRootWindow(display_);
  XSetErrorHandler(ignoreErrors);
}

XSession::~XSession() {
  if (desktopWindow_) XDestroyWindow(display_, desktopWindow_);
  if (desktopPixmap_) XFreePixmap(display_, desktopPixmap_);
  XCloseDisplay(display_);
}

int XSession::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int XSession::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

std::vector<Monitor> XSession::monitors() const {
  int count = 0;
  // True asks RandR for active monitors only; count stays 0 when it reports none.
  XRRMonitorInfo* info = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
  std::vector<Monitor> result;
  for (int i = 0; i < count; ++i) {
    result.push_back({info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
  }
  XRRFreeMonitors(info);
  return result;
}

// Prefers the monitor RandR marks primary, then the first one listed, then the whole screen as a
// single primary monitor when RandR lists none.
Monitor XSession::primaryMonitor() const {
  const std::vector<Monitor> all = monitors();
  for (const Monitor& m : all) {
    if (m.primary) return m;
  }
  if (!all.empty()) return all.front();
  return {0, 0, screenWidth(), screenHeight(), true};
}

// XSync waits until the server has handled every request sent so far, not merely until they are
// sent.
void XSession::flush() { XSync(display_, False); }

void XSession::pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

// Uploads the picture to a new pixmap at the default depth and makes it the root background, drawn
// as a 32-bit-per-pixel ZPixmap with width * 4 bytes per row. It also sets _XROOTPMAP_ID to the
// pixmap and repaints the desktop window if one exists.
void XSession::setDesktop(const Pixels& pixels) {
  const int screen = DefaultScreen(display_);
  // Each call replaces the previous pixmap, so only one is held at a time.
  if (desktopPixmap_) XFreePixmap(display_, desktopPixmap_);
  desktopPixmap_ =
      XCreatePixmap(display_, root_, pixels.width, pixels.height, DefaultDepth(display_, screen));
  // XCreateImage uses the buffer it is given rather than copying it, and pixels is const, so a
  // local copy backs the image.
  std::vector<std::uint32_t> copy = pixels.data;
  XImage* image = XCreateImage(
      display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap, 0,
      reinterpret_cast<char*>(copy.data()), pixels.width, pixels.height, 32, pixels.width * 4);
  GC gc = XCreateGC(display_, desktopPixmap_, 0, nullptr);
  XPutImage(display_, desktopPixmap_, gc, image, 0, 0, 0, 0, pixels.width, pixels.height);
  XFreeGC(display_, gc);
  // Detaching the buffer stops XDestroyImage from freeing memory that the vector owns.
  image->data = nullptr;
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(display_, root_, desktopPixmap_);
  // XClearWindow repaints the root with its new background at once.
  XClearWindow(display_, root_);
  XChangeProperty(display_, root_, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&desktopPixmap_), 1);
  // A desktop window from useDesktopWindow covers the root, so it gets the same picture.
  if (desktopWindow_) {
    XSetWindowBackgroundPixmap(display_, desktopWindow_, desktopPixmap_);
    XClearWindow(display_, desktopWindow_);
  }
  flush();
}

// Creates a full-screen window typed as an EWMH desktop window on the first call; later calls
// return the same one. It shows the current pixmap if setDesktop ran first; otherwise a later
// setDesktop fills it in.
Window XSession::useDesktopWindow() {
  if (desktopWindow_) return desktopWindow_;
  desktopWindow_ =
      XCreateSimpleWindow(display_, root_, 0, 0, screenWidth(), screenHeight(), 0, 0, 0);
  if (desktopPixmap_) XSetWindowBackgroundPixmap(display_, desktopWindow_, desktopPixmap_);
  Atom desktopType = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  XChangeProperty(display_, desktopWindow_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False),
                  XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&desktopType), 1);
  XMapWindow(display_, desktopWindow_);
  flush();
  return desktopWindow_;
}

Pixels XSession::grabScreen() { return grabArea(0, 0, screenWidth(), screenHeight()); }

// Reads the root area with all planes and keeps the low 24 bits of each pixel, dropping any alpha
// or padding byte so comparisons see colour only. Throws when the server refuses the read, for
// example for an area past the screen edge.
Pixels XSession::grabArea(int left, int top, int width, int height) {
  Pixels out;
  out.width = width;
  out.height = height;
  XImage* image = XGetImage(display_, root_, left, top, width, height, AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot read the screen area");
  // Widened before multiplying so a large width times height cannot overflow int.
  out.data.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int row = 0; row < out.height; ++row) {
    for (int column = 0; column < out.width; ++column) {
      out.data[static_cast<std::size_t>(row) * out.width + column] =
          XGetPixel(image, column, row) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return out;
}

// Coordinates are absolute on the default screen.
void XSession::moveMouse(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  flush();
  pause(kInputSettle);
}

void XSession::pressButton(int button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  flush();
  pause(kInputSettle);
}

void XSession::releaseButton(int button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  flush();
  pause(kInputSettle);
}

void XSession::click(int x, int y, int button) {
  moveMouse(x, y);
  pressButton(button);
  releaseButton(button);
}

// path must hold at least one point: the button goes down at the first point, follows the rest,
// and comes up at the last.
void XSession::drag(int button, const std::vector<std::pair<int, int>>& path) {
  moveMouse(path.front().first, path.front().second);
  pressButton(button);
  for (std::size_t i = 1; i < path.size(); ++i) moveMouse(path[i].first, path[i].second);
  releaseButton(button);
}

// Takes a keysym name such as Return or Escape and sends a press and release of its key with no
// modifier held.
void XSession::pressKey(const char* keysymName) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  flush();
  pause(kInputSettle);
}

// Maps each ASCII character to a keysym name: the five punctuation marks listed need spelled-out
// names, and letters and digits are their own names.
void XSession::typeText(const std::string& ascii) {
  for (char c : ascii) {
    const std::string name = c == ' '   ? "space"
                             : c == '/' ? "slash"
                             : c == '.' ? "period"
                             : c == '-' ? "minus"
                             : c == '_' ? "underscore"
                                        : std::string(1, c);
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = XKeysymToKeycode(display_, sym);
    // A key whose first keysym is not the wanted one is typed with Shift held; e.g. on a usual
    // layout '_' lies on the minus key, whose first keysym is minus, so Shift_L goes down around
    // it.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
    const KeyCode shift = XKeysymToKeycode(display_, XStringToKeysym("Shift_L"));
    if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    flush();
    // A shorter pause than kInputSettle, once per character.
    pause(std::chrono::milliseconds(5));
  }
}

// The viewable windows that `wanted` picks, searched from the root down; below a picked window
// the search goes no deeper.
std::vector<WindowInfo> XSession::windowsWhere(const std::function<bool(Window)>& wanted) {
  std::vector<WindowInfo> found;
  std::function<void(Window)> visit = [&](Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return;
    if (attributes.map_state == IsViewable && wanted(window)) {
      int x = 0, y = 0;
      Window child;
      // Translating the origin to the root gives the window's position on screen even inside a
      // frame.
      XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
      found.push_back({window, x, y, attributes.width, attributes.height,
                       attributes.override_redirect == True, titleOf(display_, window)});
      return;
    }
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // Windows not picked, viewable or not, are searched through their children, so client windows
    // inside window-manager frames are still found.
    if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) visit(children[i]);
    if (children) XFree(children);
  };
  visit(root_);
  return found;
}

// Picks windows whose _NET_WM_PID equals pid; windows without that property are never picked.
std::vector<WindowInfo> XSession::windowsOf(pid_t pid) {
  return windowsWhere([&](Window window) {
    const auto owner = cardinalProperty(display_, window, "_NET_WM_PID");
    return owner && *owner == pid;
  });
}

// result holds the window that last satisfied match during the waitUntil checks, or stays empty if
// none did.
std::optional<WindowInfo> XSession::waitForWindow(
    pid_t pid, const std::function<bool(const WindowInfo&)>& match,
    std::chrono::milliseconds timeout) {
  std::optional<WindowInfo> result;
  waitUntil(
      [&] {
        for (const WindowInfo& w : windowsOf(pid)) {
          if (match(w)) {
            result = w;
            return true;
          }
        }
        return false;
      },
      timeout);
  return result;
}

// Windows whose _NET_WM_WINDOW_TYPE list, read up to 16 entries, includes the dock type.
std::vector<WindowInfo> XSession::panels() {
  const Atom typeAtom = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
  return windowsWhere([&](Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool isDock = false;
    if (XGetWindowProperty(display_, window, typeAtom, 0, 16, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
      const Atom* types = reinterpret_cast<Atom*>(data);
      isDock = std::find(types, types + count, dock) != types + count;
    }
    if (data) XFree(data);
    return isDock;
  });
}

// Climbs from client until the parent is the root, or a query fails, giving the top-level window:
// the window manager's frame when the client is reparented, else the client itself. Width and
// height add the border on both sides; x and y are relative to the parent, the root here. The
// title is read from the client.
WindowInfo XSession::frameOf(Window client) {
  Window window = client;
  while (true) {
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root_ || parent == 0) break;
    window = parent;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  const int border = attributes.border_width;
  return {window,
          attributes.x,
          attributes.y,
          attributes.width + 2 * border,
          attributes.height + 2 * border,
          attributes.override_redirect == True,
          titleOf(display_, client)};
}

namespace {

// Reads up to 4096 window IDs from a WINDOW-typed root property; empty when it is absent.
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

// 0 when no window is active or the property is missing.
Window XSession::activeWindow() {
  const std::vector<Window> active = rootWindowList(display_, root_, "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active.front();
}

// Client windows as the window manager lists them, bottom to top.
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
    // E.g. a rectangle at 0, 0 of 100 x 50 holds x 0 to 99 and y 0 to 49.
    within = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  }
  XFree(rectangles);
  return within;
}

// Returns the highest viewable, output-capable child of the root whose outer box and shape contain
// the point, or 0 if none does; it looks only one level below the root.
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

// Samples a 9 x 9 grid over the frame, edges included, and fails if any sampled point inside the
// frame's shape has another window on top. E.g. a 801-wide frame at x 0 samples x 0, 100, up to
// 800.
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
  // These are the masks EWMH requires for client messages sent to the root, so the window manager
  // receives them.
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  flush();
}

void XSession::activate(Window window) {
  constexpr long kFromTaskBar = 2;  // the source: a pager or task bar
  // For _NET_ACTIVE_WINDOW the source comes first and the timestamp second.
  askWindowManager(window, "_NET_ACTIVE_WINDOW", kFromTaskBar, CurrentTime);
}

void XSession::closeWindow(Window window) {
  constexpr long kFromTaskBar = 2;  // the source: a pager or task bar, as a user's close command
  // _NET_CLOSE_WINDOW puts the timestamp first and the source second, the reverse of activation.
  askWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, kFromTaskBar);
}

// True only when _NET_CLIENT_LIST, read up to 4096 entries, holds the window and its _NET_WM_STATE
// lacks skip-taskbar.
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
  // Reset so the cleanup below sees only the second read's buffer.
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

// Copies the current cursor's image; XFixes hands each ARGB pixel in an unsigned long, so each is
// narrowed to 32 bits. Gives an empty shot when the image cannot be read.
CursorShot XSession::cursor() {
  CursorShot shot;
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (!image) return shot;
  shot.width = image->width;
  shot.height = image->height;
  shot.hotX = image->xhot;
  shot.hotY = image->yhot;
  for (int i = 0; i < image->width * image->height; ++i) {
    shot.argb.push_back(static_cast<std::uint32_t>(image->pixels[i]));
  }
  XFree(image);
  return shot;
}

}  // namespace torvane::e2e
