/*
 * Drives the X display for the program benchmarks: it opens one connection, paints a hashed
 * pattern on the root window, arms a Damage object on the root with map notices, and reads events
 * against deadlines. nextEvent is the only blocking reader; the waitFor methods and countDamage
 * all consume the same queue, so an event that one waiter skips is lost to the next. watch() must
 * come before any wait, since it creates the damage object and drains older events. Input is faked
 * through XTest, each call followed by XSync so the server has processed it before the caller
 * takes a timestamp.
 */
#include "bench_display.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace torvane {

namespace {

using namespace std::chrono_literals;

// A window that is gone by the time its geometry is asked for is no failure of the benchmark.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// When the display cannot be opened the other fields stay zero and usable() is false; the other
// methods assume display_ is not null.
BenchDisplay::BenchDisplay() : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  // The handler is process-wide, so failing requests surface only through return values, as
  // XGetWindowAttributes and XGetGeometry report below.
  XSetErrorHandler(ignoreXError);
  root_ = DefaultRootWindow(display_);
  width = DisplayWidth(display_, DefaultScreen(display_));
  height = DisplayHeight(display_, DefaultScreen(display_));
  int error = 0;
  // damageEvent_ is the extension's event base: a damage report arrives with type damageEvent_ +
  // XDamageNotify.
  damageOk_ = XDamageQueryExtension(display_, &damageEvent_, &error);
}

BenchDisplay::~BenchDisplay() {
  if (damage_) XDamageDestroy(display_, damage_);
  if (desktop_) XFreePixmap(display_, desktop_);
  if (display_) XCloseDisplay(display_);
}

void BenchDisplay::setDesktop() {
  const int screen = DefaultScreen(display_);
  // The pixmap is created once, at the size read in the constructor, and reused by later calls.
  if (!desktop_) {
    desktop_ = XCreatePixmap(display_, root_, width, height, DefaultDepth(display_, screen));
  }
  // One 32-bit word per pixel, row-major: 1920x1080 gives 2,073,600 words.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t h = (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^
                        (static_cast<std::uint32_t>(y) * 0x85EBCA77u);
      h ^= h >> 15;
      // Mixing x and y avoids flat areas; the mask keeps the top byte zero.
      pixels[static_cast<std::size_t>(y) * width + x] = h * 0x2C1B3C6Du & 0xFFFFFF;
    }
  }
  XImage* image = XCreateImage(
      display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap, 0,
      reinterpret_cast<char*>(pixels.data()), width, height, 32, width * 4);
  GC gc = XCreateGC(display_, desktop_, 0, nullptr);
  XPutImage(display_, desktop_, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display_, gc);
  // The vector owns the buffer, so data is cleared to keep XDestroyImage from freeing it.
  image->data = nullptr;
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(display_, root_, desktop_);
  XClearWindow(display_, root_);
  // XSync makes the new background reach the server before the caller goes on.
  XSync(display_, False);
}

void BenchDisplay::watch() {
  // Only one damage object is kept; reports of the old one are drained below.
  if (damage_) XDamageDestroy(display_, damage_);
  damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
  XSelectInput(display_, root_, SubstructureNotifyMask);
  XSync(display_, False);
  // Empties whatever the server sent up to the XSync, so the next wait starts from a clean queue.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

std::optional<XEvent> BenchDisplay::nextEvent(Clock::time_point deadline) {
  while (!XPending(display_)) {
    // Rounding up keeps a deadline 0.3 ms away as a 1 ms wait instead of 0, which would return
    // early.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (wait <= 0ms) return std::nullopt;
    pollfd entry{ConnectionNumber(display_), POLLIN, 0};
    // The result of poll is not checked: the loop tests XPending again and recomputes the wait.
    poll(&entry, 1, static_cast<int>(wait.count()));
  }
  XEvent event;
  XNextEvent(display_, &event);
  return event;
}

std::optional<Clock::time_point> BenchDisplay::waitForSmallWindow(Clock::time_point deadline) {
  while (const std::optional<XEvent> event = nextEvent(deadline)) {
    // Taken before the XGetWindowAttributes round trip so that its time does not count.
    const auto arrived = Clock::now();
    if (event->type != MapNotify) continue;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, event->xmap.window, &attributes) &&
        (attributes.width < width || attributes.height < height)) {
      return arrived;
    }
  }
  return std::nullopt;
}

std::optional<BenchDisplay::Appearance> BenchDisplay::waitForFullScreenWindow(
    Clock::duration timeout) {
  // One byte per screen pixel; `left` counts the pixels no report has covered yet.
  std::vector<std::uint8_t> drawn(static_cast<std::size_t>(width) * height);
  std::size_t left = drawn.size();
  std::optional<Clock::time_point> mapped;
  const auto deadline = Clock::now() + timeout;
  while (const std::optional<XEvent> event = nextEvent(deadline)) {
    const auto arrived = Clock::now();
    if (event->type == MapNotify && !mapped) {
      Window parent = 0;
      int x = 0;
      int y = 0;
      unsigned w = 0;
      unsigned h = 0;
      unsigned border = 0;
      unsigned depth = 0;
      if (XGetGeometry(display_, event->xmap.window, &parent, &x, &y, &w, &h, &border, &depth) &&
          x <= 0 && y <= 0 && x + int(w) >= width && y + int(h) >= height) {
        mapped = arrived;
      }
    } else if (event->type == damageEvent_ + XDamageNotify) {
      const XRectangle& r = reinterpret_cast<const XDamageNotifyEvent&>(*event).area;
      // Clipping keeps indexes in range: x = 1900 with width 40 stops at 1920.
      const int right = std::min<int>(r.x + r.width, width);
      const int bottom = std::min<int>(r.y + r.height, height);
      for (int y = std::max<int>(r.y, 0); y < bottom; ++y) {
        for (int x = std::max<int>(r.x, 0); x < right; ++x) {
          std::uint8_t& pixel = drawn[static_cast<std::size_t>(y) * width + x];
          // Only a pixel's first hit lowers `left`, so overlapping reports count once.
          left -= pixel == 0;
          pixel = 1;
        }
      }
    }
    // Damage that arrived before the map also counts towards coverage.
    if (left == 0 && mapped) return Appearance{*mapped, arrived};
  }
  return std::nullopt;
}

int BenchDisplay::countDamage() {
  // XSync pulls every pending report into the queue; non-damage events are discarded with them.
  XSync(display_, False);
  int reports = 0;
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    reports += event.type == damageEvent_ + XDamageNotify;
  }
  return reports;
}

std::optional<Clock::time_point> BenchDisplay::waitForDamageIn(int x, int y, int w, int h,
                                                               Clock::time_point deadline) {
  while (const std::optional<XEvent> event = nextEvent(deadline)) {
    if (event->type != damageEvent_ + XDamageNotify) continue;
    const XRectangle& r = reinterpret_cast<const XDamageNotifyEvent&>(*event).area;
    // Overlap of half-open rectangles: one that only touches the edge, r.x == x + w, does not
    // count.
    if (r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height) {
      return Clock::now();
    }
  }
  return std::nullopt;
}

void BenchDisplay::moveMouse(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void BenchDisplay::button(bool down) {
  // Button 1.
  XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void BenchDisplay::click(int x, int y) {
  moveMouse(x, y);
  std::this_thread::sleep_for(30ms);
  button(true);
  std::this_thread::sleep_for(30ms);
  button(false);
  std::this_thread::sleep_for(30ms);
}

void BenchDisplay::typeKey(KeySym keysym, std::initializer_list<KeySym> held) {
  // Modifiers go down in the order given and are released in that same order.
  for (const KeySym modifier : held) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, CurrentTime);
  }
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  for (const KeySym modifier : held) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), False, CurrentTime);
  }
  XSync(display_, False);
}

}  // namespace torvane
