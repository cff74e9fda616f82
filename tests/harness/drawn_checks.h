#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "harness/desktop_session.h"
#include "harness/screen_checks.h"

namespace torvane::e2e {

// Checks of what the program has drawn on the screen of any desktop, waiting for it to show.

// The ink of the black tools (brush, paint roller): black over any desktop pixel.
std::uint32_t blackInk(std::uint32_t desktop);

// Waits until `check` holds on the screen, then reports its verdict on a fresh grab.
::testing::AssertionResult eventually(
    DesktopSession& session, const std::function<::testing::AssertionResult(const Pixels&)>& check,
    std::chrono::milliseconds timeout = std::chrono::seconds(3));

// The screen shows a stroke of `width` in `ink` along `path` over `desktop`: round-capped and
// within one pixel of its width everywhere, and as wide across the middle of its first segment,
// which is horizontal.
void expectStroke(DesktopSession& session, const Pixels& desktop, const std::vector<Point>& path,
                  int width, Ink ink);

}  // namespace torvane::e2e
