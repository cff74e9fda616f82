// Any bytes as a picture file, through the canvas's own entry, then drawn stretched and keyed.

#include <cstddef>
#include <cstdint>

#include "canvas/canvas_surface.h"

namespace {

// A host that draws nothing, so only the canvas's own decoding, clipping and mixing run.
class NoHost : public torvane::CanvasHost {
 public:
  void imageChanged(const torvane::Rect&) override {}
  void cursorChanged(const torvane::CursorImage*) override {}
  // Gives a non-zero line height, so text layout would not divide or step by zero.
  int textLineHeight(const torvane::FontSpec*) override { return 1; }
  torvane::Rect drawTextLine(torvane::RasterImage&, int, int, std::string_view,
                             const torvane::FontSpec*, torvane::Colour) override {
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NoHost host;
  torvane::CanvasSurface canvas(host);
  canvas.resize(64, 48);
  const torvane::PictureId id = canvas.loadPicture(torvane::ByteView(data, size));
  // A negative origin makes the picture hang over the top and left edges, exercising clipping.
  canvas.drawPicture(id, -3, -2);
  // Stretched to 40 x 30 and keyed on magenta.
  canvas.drawPicture(id, 5, 7, 40, 30, torvane::ColourKey{0xFF00FF});
  return 0;
}
