#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/desktop_session.h"
#include "harness/run_command.h"
#include "harness/screen_checks.h"
#include "sway/virtual_pointer.h"

namespace torvane::e2e {

// A window as sway's tree has it, in layout coordinates: its content, and above it the title bar
// sway draws for floating windows.
struct SwayWindow {
  pid_t pid = 0;
  std::string title;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int titleBarHeight = 0;
  bool fullscreen = false;
  bool focused = false;
  bool urgent = false;  // asked for attention, as sway shows an activation it does not grant
};

// The test's own connection to the headless sway session that scripts/with-wayland.sh started:
// real input through a virtual pointer and a virtual keyboard (wtype), real pixels read back
// through screencopy (grim), windows read from sway's tree (swaymsg).
//
// Positions are in layout coordinates, pixels in physical ones: they differ by the output scale,
// which may be fractional (1.5: a layout unit is one and a half pixels).
// On headless sway the cursor is part of every screenshot, so `cursorArea()` is left out of
// whole-screen comparisons, and `parkPointer()` puts the pointer where that costs least.
class SwaySession : public DesktopSession {
 public:
  SwaySession();
  ~SwaySession() override;

  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  int physicalWidth() const { return physicalWidth_; }
  int physicalHeight() const { return physicalHeight_; }
  // The physical pixels an area of the layout covers, wholly or in part.
  Area toPixels(const Area& layout) const;

  // Shows `pixels` (physical size) as the desktop background and waits until the output has it;
  // at a fractional scale, until it shows the compositor's shrunk copy, which differs from pixel
  // to pixel as much.
  void setDesktop(const Pixels& pixels);
  // The same without waiting, for a desktop hidden under a full-screen window.
  void changeDesktop(const Pixels& pixels);
  Pixels grabScreen() override;

  void moveMouse(int x, int y) override;
  void pressButton() override;
  // Presses and releases the right button at (x, y).
  void rightClick(int x, int y);
  void releaseButton() override;
  // A drag with the points in physical pixels: the pointer rests on each pixel's top-left
  // corner, whatever the scale.
  void dragOverPixels(const std::vector<Point>& path);
  // To the output's bottom-right corner, clear of everything the tests look at.
  void parkPointer();
  // Physical pixels the cursor may cover where the pointer is now.
  Area cursorArea() const;

  void typeText(const std::string& text);
  // A key by its XKB name, such as "Return" or "Escape", alone or with a modifier held ("alt",
  // "ctrl", "shift").
  void pressKey(const std::string& name) override;
  // Modifiers among the names are held as wtype holds them.
  void pressKeys(const std::vector<std::string>& names) override;
  void pressKeyWith(const std::string& modifier, const std::string& name);

  std::vector<SwayWindow> windowsOf(pid_t pid);
  std::optional<SwayWindow> waitForWindow(pid_t pid,
                                          const std::function<bool(const SwayWindow&)>& match,
                                          std::chrono::milliseconds timeout);

 private:
  void moveToPixel(int x, int y);

  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  int physicalWidth_ = 0;
  int physicalHeight_ = 0;
  std::unique_ptr<VirtualPointer> pointer_;
  Point pointerPixel_{0, 0};
  std::string desktopFile_;
};

}  // namespace torvane::e2e
