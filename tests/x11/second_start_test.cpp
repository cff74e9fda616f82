#include <gtest/gtest.h>

#include <memory>

#include "harness/second_start_cases.h"
#include "x11/solid_window.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

// Counts the windows mapped on the screen, the program's stand-in and frames among them, from a
// connection of its own while it lives.
class MappedWindows {
 public:
  MappedWindows() : display_(XOpenDisplay(nullptr)) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~MappedWindows() { XCloseDisplay(display_); }
  MappedWindows(const MappedWindows&) = delete;
  MappedWindows& operator=(const MappedWindows&) = delete;

  int count() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapNotify) ++mapped_;
    }
    return mapped_;
  }

 private:
  Display* display_;
  int mapped_ = 0;
};

// A later start on the display of a running program brings that program's picture and palette
// back over the window that covered them and ends with code 0 at once, having shown nothing.
TEST(SecondStart, BringsTheRunningProgramForwardAndEndsWithoutShowingAWindow) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  SolidWindow other(x, 0x00FF00, "other");
  other.paint();
  ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == other.id(); }, 5s)) << "not active";
  const Point covered = other.middle();
  const Window picture = x.frameOf(driver.overlay().id).id;
  ASSERT_NE(x.topmostAt(covered.first, covered.second), picture);

  MappedWindows mapped;
  TorvaneProcess second(kSilent);
  ASSERT_TRUE(endsAsALaterStart(second));
  EXPECT_EQ(mapped.count(), 0) << "the second start showed a window";

  EXPECT_TRUE(waitUntil([&] { return x.activeWindow() == driver.overlay().id; }, 3s))
      << "the picture is not active";
  EXPECT_TRUE(waitUntil([&] { return x.topmostAt(covered.first, covered.second) == picture; }, 3s))
      << "the other window still covers the picture";
  const WindowInfo palette = driver.palette();
  EXPECT_TRUE(
      waitUntil([&] { return x.topmostAt(palette.x + 4, palette.y + 4) == palette.id; }, 3s))
      << "the palette is buried";
  EXPECT_EQ(mapped.count(), 0) << "a window was shown";

  // The first program still answers its palette: its exit ends it.
  driver.clickToolbarButton(2, 3);
  ASSERT_TRUE(x.waitForWindow(
      driver.process().pid(), [](const WindowInfo& w) { return w.title == "退出"; }, 10s));
  XSession::pause(300ms);
  x.pressKey("Return");
  const auto firstExit = driver.process().waitForExit(10s);
  ASSERT_TRUE(firstExit) << "the first program does not end";
  EXPECT_EQ(*firstExit, 0);
}

TEST(SecondStart, AStartAfterAKilledProgramRunsAsTheFirst) {
  XSession x;
  expectAStartAfterAKilledProgramRunsAsTheFirst(
      [&] { return std::make_unique<X11PaletteDriver>(x, kSilent); });
}

}  // namespace
}  // namespace torvane::e2e
