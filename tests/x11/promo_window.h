#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "x11/x11_palette_driver.h"

// The promotion window as the tests see it on the X display: its controls, the text its edit box
// shows, and how to open it from the palette.
namespace torvane::e2e {

inline constexpr int kOuterWidth = 607;
inline constexpr int kOuterHeight = 75;
// Controls in the window's client area.
inline constexpr int kEditBoxX = 56;
inline constexpr int kEditBoxWidth = 528;
inline constexpr int kEditBoxHeight = 40;
inline constexpr int kPictureCentreX = 16 + 12;
inline constexpr int kPictureCentreY = 8 + 12;

// Text colours as the screen shows them (0xRRGGBB).
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kViolet = 0x9000FF;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::array kTextColours{kRed, kViolet, kBlue};

// The port of the page the test build fetches, when that page is on this machine's loopback.
std::optional<int> loopbackPagePort();

// What the edit box shows: the colour most of its ink has (0 when it shows no text) and the
// rightmost ink column, which tells lines of different lengths apart.
struct BoxState {
  std::uint32_t colour = 0;
  int inkRight = -1;
  bool operator==(const BoxState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BoxState& s);

BoxState readEditBox(XSession& x, const WindowInfo& promo);

bool isPromo(const WindowInfo& w, const XSession& x);
std::vector<WindowInfo> promoWindows(XSession& x, X11PaletteDriver& driver);

struct TimedState {
  BoxState state;
  std::chrono::steady_clock::time_point since;  // when it was first read
};

// The box's steady states in the order they appear, until `count` are seen or `timeout` passes.
std::vector<TimedState> observeStates(XSession& x, const WindowInfo& promo, std::size_t count,
                                      std::chrono::milliseconds timeout);

struct OpenPromo {
  WindowInfo window;
  BoxState firstText;  // the first text the box held steadily; colour 0 when none showed in time
};

// Moves the palette up, off the promotion window's place, clicks "一起学编程" and waits until the
// promotion window holds its first text. That text lasts only until the first tick, so it is read
// here, before anything else is asked of a busy display.
OpenPromo openPromo(XSession& x, X11PaletteDriver& driver);

// Pixels in a rectangle of the screen that differ from the desktop picture.
int changedPixels(XSession& x, const X11PaletteDriver& driver, int left, int top, int width,
                  int height);

// Runs `switchPage` and waits until the palette shows another page; false when it still shows the
// same after 3 s.
bool paletteSwitchesPage(XSession& x, X11PaletteDriver& driver,
                         const std::function<void()>& switchPage);

class Promo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!loopbackPagePort()) {
      GTEST_SKIP() << "the promotion page is not on loopback; configure the test build with "
                      "-DTORVANE_PROMO_PAGE_URL=http://127.0.0.1:47831/promo.html";
    }
  }
  XSession x;
};

}  // namespace torvane::e2e
