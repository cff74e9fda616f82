#pragma once

#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace torvane::e2e {

// A pointer device of the test's own, made through the compositor's virtual-pointer protocol.
// The seat has a pointer only while one exists, so a test keeps one for its whole length.
class VirtualPointer {
 public:
  // What the registry announces that the pointer needs.
  struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
  };

  // Positions are given in the layout's coordinates, from 0 to `width` by 0 to `height`.
  VirtualPointer(int width, int height);
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  void moveTo(int x, int y);
  // To (x, y) out of `width` by `height`, which stand for the same layout: a finer extent reaches
  // places between whole layout units.
  void moveWithin(int x, int y, int width, int height);
  // BTN_LEFT is 272, BTN_RIGHT 273.
  void button(std::uint32_t code, bool pressed);

 private:
  // Sends what is queued and waits until the compositor has handled it.
  void sync();
  std::uint32_t now() const;

  int width_;
  int height_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace torvane::e2e
