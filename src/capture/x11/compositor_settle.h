#pragma once

#include <chrono>

namespace torvane {

struct XcbConnection;

// How long the screen must stay still under a compositing manager before it is read, and the most
// the start waits for that: enough for a fading or animated close (a few hundred milliseconds),
// while a playing video or a ticking clock cannot hold the start for longer than the bound.
struct SettleTimes {
  std::chrono::milliseconds quiet{150};
  std::chrono::milliseconds bound{1500};
};

// Under a compositing manager (an owner of _NET_WM_CM_Sn) a window that closed just before the
// start may still be drawn while the compositor fades or animates it away. Waits until the root
// has seen no drawing for `quiet`, at most `bound`, and returns how long it waited. Without a
// compositing manager it returns at once.
std::chrono::milliseconds waitForCompositorToSettle(const XcbConnection& display,
                                                    SettleTimes times = {});

}  // namespace torvane
