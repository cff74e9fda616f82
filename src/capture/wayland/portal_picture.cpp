/*
 * Pure helpers for the portal capture: the object path on which the portal answers, and the
 * geometry that finds the primary screen inside a picture of the whole desktop.
 */
#include "capture/wayland/portal_picture.h"

#include <algorithm>
#include <cmath>

namespace torvane {

std::string portalRequestPath(std::string_view uniqueName, std::string_view token) {
  // For example, ":1.42" and token "t" give "/org/freedesktop/portal/desktop/request/1_42/t".
  std::string sender(uniqueName.starts_with(':') ? uniqueName.substr(1) : uniqueName);
  std::replace(sender.begin(), sender.end(), '.', '_');
  return "/org/freedesktop/portal/desktop/request/" + sender + "/" + std::string(token);
}

PrimaryInPicture locatePrimaryInPicture(int pictureWidth, int pictureHeight,
                                        const std::vector<LogicalScreen>& screens) {
  const PrimaryInPicture whole{{0, 0, pictureWidth, pictureHeight}, {pictureWidth, pictureHeight}};
  if (screens.empty() || pictureWidth <= 0 || pictureHeight <= 0) return whole;
  const LogicalScreen& primary = screens.front();
  // The primary's physical size is its logical size times its scale, rounded: 1280x720 at 1.5
  // gives 1920x1080.
  const ScreenSize physical{static_cast<int>(std::lround(primary.width * primary.scale)),
                            static_cast<int>(std::lround(primary.height * primary.scale))};
  if (physical.width == pictureWidth && physical.height == pictureHeight) return whole;

  // The bounding box of all screens in logical units; the primary is included first, so the box is
  // never empty when the primary has a size.
  int left = primary.x, top = primary.y;
  int right = primary.x + primary.width, bottom = primary.y + primary.height;
  for (const LogicalScreen& s : screens) {
    left = std::min(left, s.x);
    top = std::min(top, s.y);
    right = std::max(right, s.x + s.width);
    bottom = std::max(bottom, s.y + s.height);
  }
  if (right <= left || bottom <= top) return whole;
  // The picture's pixels per logical unit, taken from the width. The height must agree within one
  // pixel step, or the layout is not the one pictured. For example, a 1920x1080 primary at 0,0 and
  // a second screen of 1280x1024 at 1920,0 give a 3200x1080 box. A 3200x1080 picture then gives
  // scale 1 and the area 0,0,1920,1080.
  const double scale = static_cast<double>(pictureWidth) / (right - left);
  if (std::abs((bottom - top) * scale - pictureHeight) > scale) return whole;

  const auto at = [scale](int logical) { return static_cast<int>(std::lround(logical * scale)); };
  Rect area{at(primary.x - left), at(primary.y - top), at(primary.width), at(primary.height)};
  // Clamping keeps the rounded area inside the picture's right and bottom edges.
  area.width = std::min(area.width, pictureWidth - area.x);
  area.height = std::min(area.height, pictureHeight - area.y);
  if (area.width <= 0 || area.height <= 0) return whole;
  return {area, physical};
}

}  // namespace torvane
