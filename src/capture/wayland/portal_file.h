#pragma once

#include <QString>
#include <vector>

#include "capture/capture_result.h"
#include "capture/wayland/portal_picture.h"

namespace torvane {

// Reads the picture the screenshot portal saved at `uri` (a file:// URI), removes the file, keeps
// the primary screen's part of it (`screens[0]`, see locatePrimaryInPicture) and returns its
// pixels.
CaptureResult takePortalPicture(const QString& uri, const std::vector<LogicalScreen>& screens);

}  // namespace torvane
