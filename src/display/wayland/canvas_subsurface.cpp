/*
 * Shows the canvas at the output's physical resolution in a Wayland subsurface beneath the toolkit
 * window. A viewport scales the buffer down to the output's logical size. put() records the
 * changed area as damage for the next commit and as stale in every buffer. commit() takes a free
 * shared-memory buffer, at most three, copies that buffer's stale areas from the last image,
 * attaches it and flushes. The compositor's release marks the buffer free and retries commit(), so
 * damage left waiting while every buffer was busy goes out then.
 */
#include "display/wayland/canvas_subsurface.h"

#include <qpa/qplatformnativeinterface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

namespace torvane {

namespace {

// The compositor normally lets go of a buffer as soon as it has read it; a third one covers a
// compositor that holds on to the last two.
constexpr std::size_t kMostBuffers = 3;
// Beyond this many areas a list is merged into the one rectangle around them.
constexpr std::size_t kMostAreas = 16;

// The smallest rectangle holding both.
Rect around(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// The seventeenth area collapses the list into one rectangle around all seventeen.
void addArea(std::vector<Rect>& areas, const Rect& area) {
  areas.push_back(area);
  if (areas.size() <= kMostAreas) return;
  Rect all = areas.front();
  for (const Rect& r : areas) all = around(all, r);
  areas.assign(1, all);
}

// An area wholly outside gives a width or height of zero or less, which callers test with empty().
// For example, {-5, 10, 20, 20} within 100 by 100 becomes {0, 10, 15, 20}.
Rect clipped(const Rect& area, int width, int height) {
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, width);
  const int bottom = std::min(area.y + area.height, height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

std::unique_ptr<CanvasSubsurface> CanvasSubsurface::below(QWindow* window,
                                                          const FractionalOutput& output) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!native || !window || !output.obstacle.empty()) return nullptr;
  // The native "surface" resource is the window's wl_surface; it is null while the window has
  // none.
  auto* parent = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
  if (!parent) return nullptr;
  return std::unique_ptr<CanvasSubsurface>(new CanvasSubsurface(output, parent));
}

CanvasSubsurface::CanvasSubsurface(const FractionalOutput& output, wl_surface* parent)
    : output_(output),
      scale_(output.scale),
      surface_(wl_compositor_create_surface(output.compositor)),
      subsurface_(wl_subcompositor_get_subsurface(output.subcompositor, surface_, parent)),
      viewport_(wp_viewporter_get_viewport(output.viewporter, surface_)) {
  // Below the window, which shows the palette over the canvas; shown as soon as committed.
  wl_subsurface_set_position(subsurface_, 0, 0);
  // Desync lets this surface's commits show without waiting for a commit of the parent window.
  wl_subsurface_place_below(subsurface_, parent);
  wl_subsurface_set_desync(subsurface_);
  // An empty input region sends all pointer input to the window above.
  wl_region* none = wl_compositor_create_region(output.compositor);
  wl_surface_set_input_region(surface_, none);
  wl_region_destroy(none);
  // Marking the whole logical area opaque lets the compositor skip drawing whatever lies beneath
  // it.
  wl_region* whole = wl_compositor_create_region(output.compositor);
  wl_region_add(whole, 0, 0, output.logical.width, output.logical.height);
  wl_surface_set_opaque_region(surface_, whole);
  wl_region_destroy(whole);
  // The buffer holds physical pixels, and the destination maps it onto the output's logical size.
  wp_viewport_set_destination(viewport_, output.logical.width, output.logical.height);
  // Without the fractional-scale protocol, scale_ stays the output's scale.
  if (output.fractionalScale) {
    fractionalScale_ =
        wp_fractional_scale_manager_v1_get_fractional_scale(output.fractionalScale, surface_);
    static constexpr wp_fractional_scale_v1_listener kListener{.preferred_scale = onPreferredScale};
    wp_fractional_scale_v1_add_listener(fractionalScale_, &kListener, this);
  }
}

// Buffers are unmapped and destroyed before the surface. The flush sends the destroy requests at
// once, because no later commit will.
CanvasSubsurface::~CanvasSubsurface() {
  for (const auto& b : buffers_) {
    wl_buffer_destroy(b->buffer);
    munmap(b->pixels, b->bytes);
  }
  if (fractionalScale_) wp_fractional_scale_v1_destroy(fractionalScale_);
  wp_viewport_destroy(viewport_);
  wl_subsurface_destroy(subsurface_);
  wl_surface_destroy(surface_);
  wl_display_flush(output_.display);
}

// The compositor's own word on the scale: the buffer, the output's pixels, then covers as many
// logical units as they make at that scale.
void CanvasSubsurface::onPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
  auto* self = static_cast<CanvasSubsurface*>(data);
  // The scale comes in 120ths: 180 is 1.5, so 2880 pixels cover 1920 units, and scale_ becomes
  // 2880 / 1920 = 1.5.
  if (scale == 0) return;
  const double preferred = scale / 120.0;
  const int width = static_cast<int>(std::lround(self->output_.pixels.width / preferred));
  const int height = static_cast<int>(std::lround(self->output_.pixels.height / preferred));
  if (width <= 0 || height <= 0) return;
  wp_viewport_set_destination(self->viewport_, width, height);
  // scale_ is taken from the rounded width, so it matches the viewport exactly.
  self->scale_ = static_cast<double>(self->output_.pixels.width) / width;
  wl_surface_commit(self->surface_);
}

bool CanvasSubsurface::put(const RasterImage& image, Rect area) {
  // Later commits, including those after a release, copy from this image, so it must outlive them.
  image_ = &image;
  area = clipped(area, std::min(image.width, output_.pixels.width),
                 std::min(image.height, output_.pixels.height));
  // An empty area sends nothing, yet the call still succeeds.
  if (area.empty()) return true;
  // Every existing buffer still holds older pixels in this area, so each is marked stale there;
  // damage_ is what the next commit reports.
  for (const auto& b : buffers_) addArea(b->stale, area);
  addArea(damage_, area);
  commit();
  return true;
}

void CanvasSubsurface::commit() {
  if (damage_.empty() || !image_) return;
  Buffer* b = freeBuffer();
  // The next release shows what waits.
  if (!b) return;
  // Only this buffer's stale areas are copied. A new buffer starts with all of it stale.
  for (const Rect& r : b->stale) copyInto(*b, r);
  b->stale.clear();
  wl_surface_attach(surface_, b->buffer, 0, 0);
  // Damage is given in buffer coordinates, which are canvas pixels.
  for (const Rect& r : damage_) wl_surface_damage_buffer(surface_, r.x, r.y, r.width, r.height);
  damage_.clear();
  // The buffer is not written again until the compositor releases it.
  b->busy = true;
  wl_surface_commit(surface_);
  // At once rather than when the toolkit next flushes: a stroke shows under the pointer.
  wl_display_flush(output_.display);
}

// Returns the first free buffer, or makes a new one while there are fewer than three. Returns null
// when all are busy or allocation fails.
CanvasSubsurface::Buffer* CanvasSubsurface::freeBuffer() {
  for (const auto& b : buffers_) {
    if (!b->busy) return b.get();
  }
  if (buffers_.size() >= kMostBuffers) return nullptr;
  const int width = output_.pixels.width;
  const int height = output_.pixels.height;
  const int stride = width * 4;
  auto b = std::make_unique<Buffer>();
  b->bytes = static_cast<std::size_t>(stride) * height;
  // Anonymous shared memory, which the compositor maps through the descriptor.
  const int fd = memfd_create("torvane-canvas", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(b->bytes)) == 0) {
    memory = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  b->pixels = static_cast<std::uint32_t*>(memory);
  wl_shm_pool* pool = wl_shm_create_pool(output_.shm, fd, static_cast<std::int32_t>(b->bytes));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer and the mapping keep the memory alive, so the pool and the descriptor can go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  static constexpr wl_buffer_listener kListener{.release = onRelease};
  wl_buffer_add_listener(b->buffer, &kListener, this);
  // The whole new buffer is stale, so its first use copies the full canvas.
  b->stale.push_back({0, 0, width, height});
  buffers_.push_back(std::move(b));
  return buffers_.back().get();
}

// Finds the buffer by its handle, then retries the commit so that waiting damage is shown.
void CanvasSubsurface::onRelease(void* data, wl_buffer* buffer) {
  auto* self = static_cast<CanvasSubsurface*>(data);
  for (const auto& b : self->buffers_) {
    if (b->buffer == buffer) b->busy = false;
  }
  self->commit();
}

void CanvasSubsurface::copyInto(Buffer& buffer, Rect area) const {
  // Clipped again against the current image, since the stale areas were recorded at earlier calls.
  area = clipped(area, std::min(image_->width, output_.pixels.width),
                 std::min(image_->height, output_.pixels.height));
  if (area.empty()) return;
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * 4;
  for (int y = area.y; y < area.y + area.height; ++y) {
    // Buffer rows are the output's width in pixels, while image rows come from row().
    std::memcpy(buffer.pixels + static_cast<std::size_t>(y) * output_.pixels.width + area.x,
                image_->row(y) + area.x, rowBytes);
  }
}

}  // namespace torvane
