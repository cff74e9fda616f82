#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <initializer_list>
#include <optional>

namespace torvane {

using Clock = std::chrono::steady_clock;

// The benchmark's own connection to the display: a known desktop, real input through XTest, the
// server's damage reports (which tell when pixels reach the screen) and its map notices.
class BenchDisplay {
 public:
  BenchDisplay();
  ~BenchDisplay();
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;

  bool usable() const { return display_ && damageOk_; }

  // A fine, non-uniform picture on the root window, so that a capture has real content.
  void setDesktop();

  // From now on, drawing anywhere on the screen and the mapping of windows are reported; earlier
  // reports are dropped.
  void watch();

  struct Appearance {
    Clock::time_point mapped;   // a window covering the whole screen was mapped
    Clock::time_point painted;  // every pixel of the screen drawn since watch(), after that map
  };
  // Waits for a full-screen window to be mapped and every pixel of the screen to be drawn since
  // watch(): the program's frozen picture with whatever floats above it. Nothing after `timeout`.
  std::optional<Appearance> waitForFullScreenWindow(Clock::duration timeout);

  // Waits for a window smaller than the screen to be mapped, a tool palette say; the moment, or
  // nothing by `deadline`. Other reports are dropped.
  std::optional<Clock::time_point> waitForSmallWindow(Clock::time_point deadline);

  // Drawing reports received since the last watch() or countDamage().
  int countDamage();

  // Waits for a drawing report that touches the rectangle; the moment it arrived, or nothing by
  // `deadline`. Reports elsewhere are dropped.
  std::optional<Clock::time_point> waitForDamageIn(int x, int y, int width, int height,
                                                   Clock::time_point deadline);

  void moveMouse(int x, int y);
  void button(bool down);
  void click(int x, int y);
  // Presses and releases the key that types `keysym`, with the keys of `held` held down.
  void typeKey(KeySym keysym, std::initializer_list<KeySym> held = {});

  int width = 0;
  int height = 0;

 private:
  // The next event, or nothing by `deadline`.
  std::optional<XEvent> nextEvent(Clock::time_point deadline);

  Display* display_;
  Window root_ = 0;
  Pixmap desktop_ = 0;
  Damage damage_ = 0;
  int damageEvent_ = 0;
  bool damageOk_ = false;
};

}  // namespace torvane
