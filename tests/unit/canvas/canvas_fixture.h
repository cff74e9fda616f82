/*
 * Shared helpers for the canvas tests: opaque black and white pixels, rectangle equality, the
 * bounding box of differing pixels, and a fixture owning a FakeCanvasHost and a CanvasSurface that
 * reports to it. start sizes the canvas, gives it a flat 24-bit BMP background, then empties
 * host.changes, so later assertions count only the test's own drawing.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "canvas/canvas_surface.h"
#include "unit/canvas/fake_canvas_host.h"
#include "unit/formats/test_pictures.h"

namespace torvane::test {

inline constexpr std::uint32_t kBlack = 0xFF000000u;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

inline bool sameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The smallest rectangle holding every pixel that differs between the two images.
inline Rect differenceBounds(const RasterImage& a, const RasterImage& b) {
  // Right and bottom are exclusive, so a single differing pixel at (3, 5) yields {3, 5, 1, 1};
  // sentinels left untouched mean no pixel differed.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) == b.at(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  return left == INT_MAX ? Rect{} : Rect{left, top, right - left, bottom - top};
}

class CanvasSurfaceTest : public testing::Test {
 protected:
  // A canvas of the given size covered by one flat picture of `pixel`.
  void start(int width, int height, std::uint32_t pixel = kWhite) {
    canvas.resize(width, height);
    background = test::makeBmp(RasterImage(width, height, pixel), 24);
    canvas.setBackground(background);
    host.changes.clear();
  }

  FakeCanvasHost host;
  CanvasSurface canvas{host};
  Bytes background;
};

}  // namespace torvane::test
