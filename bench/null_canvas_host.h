#pragma once

#include "canvas/canvas_host.h"

namespace torvane {

// A canvas host with no window: benchmarks measure the raster work alone.
class NullHost : public CanvasHost {
 public:
  void imageChanged(const Rect&) override {}
  void cursorChanged(const CursorImage*) override {}
  int textLineHeight(const FontSpec*) override { return 0; }
  Rect drawTextLine(RasterImage&, int, int, std::string_view, const FontSpec*, Colour) override {
    return {};
  }
};

}  // namespace torvane
