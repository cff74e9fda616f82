#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/screen_geometry.h"

namespace torvane {

// The object path on which the screenshot portal answers the request with `token`, made as the
// portal documents it: the caller's unique bus name without its ':' and with '.' turned to '_'.
std::string portalRequestPath(std::string_view uniqueName, std::string_view token);

// A screen as the toolkit sees it: position and size in logical units, and its scale.
struct LogicalScreen {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double scale = 1;
};

// What to keep of a portal picture: the primary screen's area in it, and the physical size that
// area must end up at.
struct PrimaryInPicture {
  Rect area;
  ScreenSize size;
};

// Some portals (GNOME's) picture the whole desktop: every screen, laid out by logical position at
// one scale. This finds the primary screen (`screens[0]`) in such a picture. A picture already of
// the primary screen's physical size is taken whole, as is any picture whose shape does not match
// the desktop's (nothing sure to crop then).
PrimaryInPicture locatePrimaryInPicture(int pictureWidth, int pictureHeight,
                                        const std::vector<LogicalScreen>& screens);

}  // namespace torvane
