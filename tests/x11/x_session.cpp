/*
 * Wraps one Xlib connection for the tests. It reads the screen and monitors, lays down a desktop
 * picture as the root background and, when asked, in a desktop-type window, fakes pointer and key
 * input through XTest, and finds windows by walking the window tree. Every X error is ignored once
 * the session is open, so calls on windows that vanish mid-walk fail quietly instead of ending the
 * process. Input methods flush the request queue and call settleInput before returning, and the
 * destructor frees the picture's pixmap and window before closing the display.
 */
#include "x11/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <stdexcept>

namespace torvane::e2e {

namespace {

constexpr unsigned kLeftButton = 1;
constexpr unsigned kRightButton = 3;

// Reads the first CARDINAL of a property; Xlib returns format-32 data as longs, hence the long
// read. A missing, empty or differently typed property gives nullopt.
std::optional<long> cardinalProperty(Display* display, Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, False);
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

// Reads up to 1024 longs, which is 4096 bytes, of the UTF-8 window name; a window without one
// gives an empty title.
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

// Returning 0 swallows every X error instead of letting the default handler exit.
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
  // Passing True asks for the active monitors only, as RandR has them now.
  XRRMonitorInfo* info = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
  std::vector<Monitor> result;
  for (int i = 0; i < count; ++i) {
    result.push_back({info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
  }
  XRRFreeMonitors(info);
  return result;
}

// Falls back to the first monitor and then to the whole screen, so callers always get a monitor.
Monitor XSession::primaryMonitor() const {
  const std::vector<Monitor> all = monitors();
  for (const Monitor& m : all) {
    if (m.primary) return m;
  }
  if (!all.empty()) return all.front();
  return {0, 0, screenWidth(), screenHeight(), true};
}

void XSession::flush() { XSync(display_, False); }

void XSession::setDesktop(const Pixels& pixels) {
  const int screen = DefaultScreen(display_);
  if (desktopPixmap_) XFreePixmap(display_, desktopPixmap_);
  desktopPixmap_ =
      XCreatePixmap(display_, root_, pixels.width, pixels.height, DefaultDepth(display_, screen));
  // XCreateImage wants a writable buffer, so a copy is lent to it as 32-bit pixels with rows of
  // width times 4 bytes.
  std::vector<std::uint32_t> copy = pixels.data;
  XImage* image = XCreateImage(
      display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap, 0,
      reinterpret_cast<char*>(copy.data()), pixels.width, pixels.height, 32, pixels.width * 4);
  GC gc = XCreateGC(display_, desktopPixmap_, 0, nullptr);
  XPutImage(display_, desktopPixmap_, gc, image, 0, 0, 0, 0, pixels.width, pixels.height);
  XFreeGC(display_, gc);
  // Clearing data first keeps XDestroyImage from freeing the buffer, which the vector still owns.
  image->data = nullptr;
  XDestroyImage(image);
  // Setting and clearing the root's background repaints the bare desktop, and _XROOTPMAP_ID
  // publishes the pixmap where compositors conventionally read the root background.
  XSetWindowBackgroundPixmap(display_, root_, desktopPixmap_);
  XClearWindow(display_, root_);
  XChangeProperty(display_, root_, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&desktopPixmap_), 1);
  // A desktop-type window covers the root, so it gets the same picture.
  if (desktopWindow_) {
    XSetWindowBackgroundPixmap(display_, desktopWindow_, desktopPixmap_);
    XClearWindow(display_, desktopWindow_);
  }
  flush();
}

// Creates a full-screen window typed as a desktop, once, for window managers that paint over the
// root. Later calls return the same window, and setDesktop keeps its background in step.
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

Pixels XSession::grabArea(int left, int top, int width, int height) {
  Pixels out;
  out.width = width;
  out.height = height;
  // A failed read throws, for example when the area reaches past the screen.
  XImage* image = XGetImage(display_, root_, left, top, width, height, AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot read the screen area");
  out.data.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int row = 0; row < out.height; ++row) {
    for (int column = 0; column < out.width; ++column) {
      // Masking to the low 24 bits drops whatever the server keeps in the top byte, so equal
      // colours compare equal.
      out.data[static_cast<std::size_t>(row) * out.width + column] =
          XGetPixel(image, column, row) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return out;
}

void XSession::moveMouse(int x, int y) {
  // Moves in absolute screen coordinates on the default screen.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  flush();
  settleInput();
}

void XSession::pressButton() {
  XTestFakeButtonEvent(display_, kLeftButton, True, CurrentTime);
  flush();
  settleInput();
}

void XSession::releaseButton() {
  XTestFakeButtonEvent(display_, kLeftButton, False, CurrentTime);
  flush();
  settleInput();
}

void XSession::rightClick(int x, int y) {
  moveMouse(x, y);
  // The right button is pressed and released at once, which makes a plain right click.
  XTestFakeButtonEvent(display_, kRightButton, True, CurrentTime);
  XTestFakeButtonEvent(display_, kRightButton, False, CurrentTime);
  flush();
  settleInput();
}

void XSession::pressKey(const std::string& name) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  flush();
  settleInput();
}

void XSession::pressKeys(const std::vector<std::string>& names) {
  std::vector<KeyCode> codes;
  for (const std::string& name : names) {
    codes.push_back(XKeysymToKeycode(display_, XStringToKeysym(name.c_str())));
  }
  // Plays a chord: every key goes down in order, then up in reverse, so Control_L then z holds
  // Control while z is pressed.
  for (const KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
    XTestFakeKeyEvent(display_, *code, False, CurrentTime);
  }
  flush();
  settleInput();
}

Window XSession::inputFocus() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

void XSession::typeText(const std::string& ascii) {
  for (char c : ascii) {
    // XStringToKeysym needs keysym names for space and punctuation, while letters and digits are
    // their own names.
    const std::string name = c == ' '   ? "space"
                             : c == '/' ? "slash"
                             : c == '.' ? "period"
                             : c == '-' ? "minus"
                             : c == '_' ? "underscore"
                                        : std::string(1, c);
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = XKeysymToKeycode(display_, sym);
    // If the key's unshifted keysym is not the wanted one, Shift is held around it; 'A' shares its
    // key with 'a', so it is typed with Shift_L down.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
    const KeyCode shift = XKeysymToKeycode(display_, XStringToKeysym("Shift_L"));
    if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    flush();
    pause(std::chrono::milliseconds(5));
  }
}

// The viewable windows that `wanted` picks, searched from the root down; below a picked window
// the search goes no deeper.
std::vector<WindowInfo> XSession::windowsWhere(const std::function<bool(Window)>& wanted) {
  std::vector<WindowInfo> found;
  // The walk is depth-first from the root, and windows whose attributes or tree can no longer be
  // read, such as ones destroyed mid-walk, are skipped with their subtree.
  std::function<void(Window)> visit = [&](Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return;
    // A wanted window's own children are parts of it, such as the canvas's native window: never
    // taken for a window of their own. The walk is no snapshot: a window found unviewable may be
    // shown by the time its children are read.
    if (wanted(window)) {
      if (attributes.map_state != IsViewable) return;
      int x = 0, y = 0;
      Window child;
      // The position is translated to root coordinates, since a managed window's x and y are
      // relative to its frame.
      XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
      found.push_back({window, x, y, attributes.width, attributes.height,
                       attributes.override_redirect == True, titleOf(display_, window)});
      return;
    }
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) visit(children[i]);
    if (children) XFree(children);
  };
  visit(root_);
  return found;
}

std::vector<WindowInfo> XSession::windowsOf(pid_t pid) {
  return windowsWhere([&](Window window) {
    // A window belongs to the process when its _NET_WM_PID equals pid; a window without the
    // property never matches.
    const auto owner = cardinalProperty(display_, window, "_NET_WM_PID");
    return owner && *owner == pid;
  });
}

std::optional<WindowInfo> XSession::waitForWindow(
    pid_t pid, const std::function<bool(const WindowInfo&)>& match,
    std::chrono::milliseconds timeout) {
  // Polls windowsOf until match accepts one of the windows or the timeout passes.
  return waitForMatch<WindowInfo>([&] { return windowsOf(pid); }, match, timeout);
}

// Panels are windows whose _NET_WM_WINDOW_TYPE list, read up to 16 atoms, contains the dock type.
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

// Climbs the parents up to the one directly below the root, which is the frame a reparenting
// window manager wraps the client in; an unmanaged client is its own frame. Width and height
// include the border on both sides, so a window 300 wide with border 1 gives 302.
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

CursorShot XSession::cursor() {
  CursorShot shot;
  // XFixes gives each ARGB pixel in an unsigned long, so each one is narrowed to 32 bits; when
  // there is no image, the shot keeps its default values.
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
