#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/display.h"
#include "display/wayland/output_scale.h"
#include "formats/raster_image.h"

class QWindow;
struct wl_buffer;
struct wl_surface;
struct wl_subsurface;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace torvane {

// The canvas's own Wayland surface at an output scale that is not whole: a sub-surface below the
// window's surface, whose buffers hold the output's physical pixels and whose viewport shrinks
// them to the window's logical size, which the compositor scales back up to the same pixels. The
// window above it stays transparent where the canvas is; pointer events pass through this surface
// to the window. Only the changed areas are copied and shown, without waiting for the toolkit.
class CanvasSubsurface : public OwnCanvasSurface {
 public:
  // Nothing where the window has no Wayland surface yet.
  static std::unique_ptr<CanvasSubsurface> below(QWindow* window, const FractionalOutput& output);
  ~CanvasSubsurface();
  CanvasSubsurface(const CanvasSubsurface&) = delete;
  CanvasSubsurface& operator=(const CanvasSubsurface&) = delete;

  double scale() const override { return scale_; }
  // Shows `area` of `image`, the canvas image at the output's size, at the same place; always
  // true. `image` must stay alive: a copy waits for a free buffer where the compositor still
  // reads them all.
  bool put(const RasterImage& image, Rect area) override;

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    bool busy = false;  // the compositor may still read it
    // Where it lags behind the image: everything until it is first filled.
    std::vector<Rect> stale;
  };

  CanvasSubsurface(const FractionalOutput& output, wl_surface* parent);
  Buffer* freeBuffer();
  void copyInto(Buffer& buffer, Rect area) const;
  void commit();
  static void onRelease(void* data, wl_buffer* buffer);
  static void onPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale);

  const FractionalOutput& output_;
  double scale_;
  wl_surface* surface_ = nullptr;
  wl_subsurface* subsurface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractionalScale_ = nullptr;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  const RasterImage* image_ = nullptr;
  // Changed since the last commit.
  std::vector<Rect> damage_;
};

}  // namespace torvane
