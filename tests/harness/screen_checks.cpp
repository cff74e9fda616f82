/*
 * Compares grabbed screen pixels with the frozen desktop and with expected pictures. Counting and
 * bounding helpers report the pixels that differ outside excluded areas. strokeFollowsPath
 * measures each nearby pixel's distance to a polyline and demands ink, desktop or either,
 * according to a one-pixel band around the stroke's radius. showsPicture checks a decoded picture
 * pixel by pixel, with magenta letting the desktop show through, and showsOneOf accepts any of
 * several pictures. Failures name the first wrong pixel and its desktop value in hex.
 */
#include "harness/screen_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "formats/picture_decoder.h"

namespace torvane::e2e {

namespace {

// Where a picture pixel is exactly this colour, the screen must show the desktop pixel instead.
constexpr std::uint32_t kMagenta = 0xFF00FF;

// Distance from pixel (px, py) to the polyline through `path`, in whole-pixel coordinates.
double distanceToPath(int px, int py, const std::vector<Point>& path) {
  double best = std::numeric_limits<double>::infinity();
  // A path of a single point has no segment, so every distance stays infinite.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const double ax = path[i].first, ay = path[i].second;
    const double dx = path[i + 1].first - ax, dy = path[i + 1].second - ay;
    const double length2 = dx * dx + dy * dy;
    // t is the pixel's projection onto the segment, clamped to its ends, so past an end the
    // distance is to that endpoint, which gives round caps. Segment (0,0)-(10,0) and pixel (13,4):
    // t = 1.3, clamped to 1, so the distance is hypot(3, 4) = 5. A zero-length segment measures
    // from its one point.
    const double t =
        length2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0);
    best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
  }
  return best;
}

Area boundsOf(const std::vector<Point>& path) {
  // path must hold at least one point; the bounds are inclusive, so a single point gives width and
  // height 1.
  int left = path[0].first, right = left, top = path[0].second, bottom = top;
  for (const auto& [x, y] : path) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

std::string hex(std::uint32_t pixel) {
  std::ostringstream text;
  text << std::hex << pixel;
  return text.str();
}

std::string describe(int x, int y, std::uint32_t got, std::uint32_t desktop) {
  return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + hex(got) + ", desktop " +
         hex(desktop);
}

int differingPixels(const Pixels& screen, const Pixels& expected, const std::vector<Area>& except) {
  if (screen.width != expected.width || screen.height != expected.height) {
    // When the sizes differ, no pixel is compared and the whole screen counts as differing.
    return screen.width * screen.height;
  }
  int differing = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.at(x, y) == expected.at(x, y)) continue;
      bool covered = false;
      for (const Area& a : except) covered = covered || a.contains(x, y);
      differing += !covered;
    }
  }
  return differing;
}

std::optional<Area> differingArea(const Pixels& screen, const Pixels& expected,
                                  const std::vector<Area>& except) {
  if (screen.width != expected.width || screen.height != expected.height) {
    return Area{0, 0, screen.width, screen.height};
  }
  // The bounds start inverted so the first differing pixel sets all four; right still at -1 means
  // no pixel differed.
  int left = screen.width, right = -1, top = screen.height, bottom = -1;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.at(x, y) == expected.at(x, y)) continue;
      if (std::any_of(except.begin(), except.end(),
                      [&](const Area& a) { return a.contains(x, y); })) {
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return Area{left, top, right - left + 1, bottom - top + 1};
}

int changedPixels(const Pixels& screen, const Pixels& desktop, const Area& area,
                  const Area& except) {
  int changed = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      // area must lie inside both pictures, as at() does no bounds check.
      changed += !except.contains(x, y) && screen.at(x, y) != desktop.at(x, y);
    }
  }
  return changed;
}

::testing::AssertionResult strokeFollowsPath(const Pixels& screen, const Pixels& desktop,
                                             const std::vector<Point>& path, int width, Ink ink) {
  const double radius = width / 2.0;
  // The margin of half the width plus 4 takes in the round caps and a ring that must stay
  // untouched; width 9 grows the bounds by 8 on each side. The grown area must lie inside the
  // screen.
  const Area area = boundsOf(path).grownBy(width / 2 + 4);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const std::uint32_t got = screen.at(x, y);
      const std::uint32_t under = desktop.at(x, y);
      const double d = distanceToPath(x, y, path);
      // Width 9 gives radius 4.5: pixels nearer than 4.0 must be inked, those farther than 5.0
      // must be the desktop, and those between may be either.
      const bool ok = d < radius - 0.5   ? got == ink(under)
                      : d > radius + 0.5 ? got == under
                                         : got == under || got == ink(under);
      if (!ok) {
        return ::testing::AssertionFailure()
               << describe(x, y, got, under) << " at distance " << d << " from the path";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

int bandAcross(const Pixels& screen, const Pixels& desktop, int width, Ink ink, int x, int y) {
  int run = 0;
  // Looks at 2 * width + 1 rows; a row counts only where the screen shows the ink and that ink
  // differs from the desktop, so ink that leaves a pixel unchanged is not counted.
  for (int row = y - width; row <= y + width; ++row) {
    run += screen.at(x, row) == ink(desktop.at(x, row)) && screen.at(x, row) != desktop.at(x, row);
  }
  return run;
}

RasterImage embeddedPicture(ByteView file) {
  std::optional<RasterImage> picture = decodePicture(file);
  if (!picture) throw std::runtime_error("an embedded picture does not decode");
  return std::move(*picture);
}

::testing::AssertionResult showsPicture(const Pixels& screen, const Pixels& desktop,
                                        const RasterImage& picture, int left, int top) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // The picture's alpha byte is dropped before comparing, as screen pixels have none.
      const std::uint32_t own = picture.at(x, y) & 0xFFFFFF;
      const std::uint32_t under = desktop.at(left + x, top + y);
      const std::uint32_t want = own == kMagenta ? under : own;
      const std::uint32_t got = screen.at(left + x, top + y);
      if (got != want) {
        return ::testing::AssertionFailure()
               << describe(left + x, top + y, got, under) << ", picture " << hex(own);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsOneOf(const Pixels& screen, const Pixels& desktop,
                                      const std::vector<RasterImage>& pictures, int left, int top) {
  std::string why;
  for (const RasterImage& picture : pictures) {
    const auto shown = showsPicture(screen, desktop, picture, left, top);
    if (shown) return shown;
    // Each rejected picture's reason is kept, so the failure says why every one failed; an empty
    // list fails with no reasons.
    why += std::string(shown.message()) + "; ";
  }
  return ::testing::AssertionFailure() << "none of the pictures: " << why;
}

}  // namespace torvane::e2e
