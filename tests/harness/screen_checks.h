#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "formats/raster_image.h"
#include "harness/pixels.h"

namespace torvane::e2e {

// Checks of what the screen shows against the desktop the program froze, shared by the end-to-end
// tests of every display.

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  Area grownBy(int margin) const {
    return {x - margin, y - margin, width + 2 * margin, height + 2 * margin};
  }
};

std::string hex(std::uint32_t pixel);
std::string describe(int x, int y, std::uint32_t got, std::uint32_t desktop);

// Pixels of `area` that differ from the desktop, leaving out `except`.
int changedPixels(const Pixels& screen, const Pixels& desktop, const Area& area,
                  const Area& except = {});

// Pixels of `screen` that differ from `expected` outside the areas in `except`; all of them when
// the sizes differ.
int differingPixels(const Pixels& screen, const Pixels& expected, const std::vector<Area>& except);

// Where the pixels of `screen` differ from `expected`, outside `except`, as one bounding area;
// nothing where they do not differ.
std::optional<Area> differingArea(const Pixels& screen, const Pixels& expected,
                                  const std::vector<Area>& except = {});

// Ink a freehand tool lays on a desktop pixel.
using Ink = std::uint32_t (*)(std::uint32_t desktop);

// A stroke of `width` with round caps along `path`, to within one pixel of width: pixels whose
// centre lies less than half the width minus a half from the path are inked, those farther than
// half the width plus a half are untouched, and no pixel between takes any other value.
::testing::AssertionResult strokeFollowsPath(const Pixels& screen, const Pixels& desktop,
                                             const std::vector<Point>& path, int width, Ink ink);

// Length of the inked run across a stroke of `width` in column x, around row y.
int bandAcross(const Pixels& screen, const Pixels& desktop, int width, Ink ink, int x, int y);

// A picture embedded in the program, decoded.
RasterImage embeddedPicture(ByteView file);

// The screen shows `picture` with its top-left corner at (left, top) over the desktop, with the
// desktop showing through wherever the picture is magenta.
::testing::AssertionResult showsPicture(const Pixels& screen, const Pixels& desktop,
                                        const RasterImage& picture, int left, int top);
::testing::AssertionResult showsOneOf(const Pixels& screen, const Pixels& desktop,
                                      const std::vector<RasterImage>& pictures, int left, int top);

}  // namespace torvane::e2e
