/*
 * Builds clicks and drags from a session's own moves, presses and releases; each of these input
 * events is followed by settleInput's 30 ms pause.
 */
#include "harness/desktop_session.h"

#include <thread>

namespace torvane::e2e {

void DesktopSession::click(int x, int y) {
  moveMouse(x, y);
  pressButton();
  releaseButton();
}

void DesktopSession::drag(const std::vector<Point>& path) {
  // The path must hold at least one point, and with a single point the drag is a click there.
  moveMouse(path.front().first, path.front().second);
  pressButton();
  for (std::size_t i = 1; i < path.size(); ++i) moveMouse(path[i].first, path[i].second);
  releaseButton();
}

void DesktopSession::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void DesktopSession::settleInput() { pause(std::chrono::milliseconds(30)); }

}  // namespace torvane::e2e
