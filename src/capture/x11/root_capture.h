#pragma once

#include "formats/raster_image.h"

namespace torvane {

struct XcbConnection;

// Part of the X root window as opaque 0xFFRRGGBB pixels, read on a connection of its own so that
// it can run on any thread, even before the toolkit has started.
struct RootCapture {
  Rect area;           // the part read, in root coordinates
  RasterImage pixels;  // empty when it could not be read
};

// The primary monitor: the one RandR marks primary, else its first monitor, else (RandR before
// 1.5) the whole root.
RootCapture capturePrimaryMonitor();
// The same on a connection the caller keeps.
RootCapture capturePrimaryMonitor(const XcbConnection& display);

// `area` of the root. Nothing is read where the server does not keep the usual pixel layout.
RootCapture captureRootArea(const Rect& area);

}  // namespace torvane
