#pragma once

#include <cstdint>

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

namespace torvane::e2e {

// Pointer and keys of the test's own, through KWin's fake-input protocol (KWin started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 accepts any client of it).
class FakeInput {
 public:
  FakeInput();
  ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  // To (x, y) in the layout's coordinates.
  void moveTo(int x, int y);
  // Linux input codes: BTN_LEFT is 272.
  void button(std::uint32_t code, bool pressed);
  // Linux key codes: KEY_ENTER is 28, KEY_ESC 1.
  void key(std::uint32_t code, bool pressed);

 private:
  // Sends what is queued and waits until KWin has handled it.
  void sync();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace torvane::e2e
