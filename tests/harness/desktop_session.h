#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "harness/pixels.h"

namespace torvane::e2e {

// A desktop the end-to-end tests drive with real input and read back from real screen pixels.
// Each desktop's session moves the pointer, presses and releases its left button, presses keys and
// grabs the screen in its own way; clicks and drags are made of those the same way everywhere.
class DesktopSession {
 public:
  virtual ~DesktopSession() = default;
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // The screen the program runs on, as the user sees it.
  virtual Pixels grabScreen() = 0;

  virtual void moveMouse(int x, int y) = 0;
  virtual void pressButton() = 0;
  virtual void releaseButton() = 0;
  // A key by its X keysym name, such as "Return" or "Escape", pressed and released.
  virtual void pressKey(const std::string& name) = 0;
  // Keys by their keysym names, such as {"Control_L", "z"}, pressed in order and released in
  // reverse.
  virtual void pressKeys(const std::vector<std::string>& names) = 0;

  void click(int x, int y);
  // Press at the first point, move through the rest one event at a time, release at the last.
  void drag(const std::vector<Point>& path);

  static void pause(std::chrono::milliseconds duration);

 protected:
  DesktopSession() = default;
  // After each input event: Qt merges pointer moves that arrive together, and a short gap keeps
  // each one an event of its own.
  static void settleInput();
};

}  // namespace torvane::e2e
