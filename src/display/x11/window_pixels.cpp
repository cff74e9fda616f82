#include "display/x11/window_pixels.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "display/x11/pixel_layout.h"

namespace torvane {

namespace {

// Small enough that the server reads each request into the buffer it keeps rather than a fresh
// one, and that other clients' requests get their turn between them.
constexpr std::size_t kRequestBytesCap = 96 * 1024;
constexpr std::size_t kPutImageHeaderBytes = 24;
// From this size an area goes through shared memory, in bands of this size: a whole screen then
// costs the server one copy, and two bands let one fill while the server reads the other.
constexpr std::size_t kSharedAreaBytes = 512 * 1024;
constexpr std::size_t kBandPixels = 256 * 1024;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

std::unique_ptr<X11WindowPixels> X11WindowPixels::forWindow(xcb_connection_t* connection,
                                                            std::uint32_t id) {
  const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
  const xcb_get_window_attributes_cookie_t attributesCookie =
      xcb_get_window_attributes(connection, id);
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, geometryCookie, nullptr), &std::free);
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, attributesCookie, nullptr), &std::free);
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  if (!geometry || !attributes || !screen || geometry->depth != 24 ||
      !isRgb32Visual(setup, screen, attributes->visual)) {
    return nullptr;
  }
  const std::size_t maxRequestBytes =
      std::min<std::size_t>(std::size_t{xcb_get_maximum_request_length(connection)} * 4,
                            kRequestBytesCap) -
      kPutImageHeaderBytes;
  const xcb_gcontext_t context = xcb_generate_id(connection);
  xcb_create_gc(connection, context, id, 0, nullptr);
  return std::unique_ptr<X11WindowPixels>(
      new X11WindowPixels(connection, id, context, maxRequestBytes));
}

X11WindowPixels::X11WindowPixels(xcb_connection_t* connection, std::uint32_t window,
                                 std::uint32_t context, std::size_t maxRequestBytes)
    : connection_(connection),
      window_(window),
      context_(context),
      maxRequestBytes_(maxRequestBytes) {}

X11WindowPixels::~X11WindowPixels() { xcb_free_gc(connection_, context_); }

bool X11WindowPixels::put(const RasterImage& image, Rect area) {
  // The toolkit counts a child window as shown once it is mapped, before the window manager has
  // shown its parent.
  if (!viewable_) {
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_,
                                        xcb_get_window_attributes(connection_, window_), nullptr),
        &std::free);
    viewable_ = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (!viewable_) return false;
  }
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, image.width);
  const int bottom = std::min(area.y + area.height, image.height);
  if (right <= left || bottom <= top) return true;
  const int width = right - left;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (rowBytes * static_cast<std::size_t>(bottom - top) >= kSharedAreaBytes &&
      putShared(image, {left, top, width, bottom - top})) {
    return true;
  }
  const int rowsPerRequest =
      static_cast<int>(std::max<std::size_t>(1, maxRequestBytes_ / rowBytes));
  // Whole rows lie next to each other in the image and go out from it as they are; the rows of a
  // narrower area are gathered first.
  const bool wholeRows = width == image.width;
  for (int y = top; y < bottom; y += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, bottom - y);
    const std::uint32_t* data = image.row(y) + left;
    if (!wholeRows) {
      rows_.resize(static_cast<std::size_t>(width) * rows);
      for (int r = 0; r < rows; ++r) {
        std::memcpy(rows_.data() + static_cast<std::size_t>(r) * width, image.row(y + r) + left,
                    rowBytes);
      }
      data = rows_.data();
    }
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, context_,
                  static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(left), static_cast<std::int16_t>(y), 0, 24,
                  static_cast<std::uint32_t>(rowBytes * rows),
                  reinterpret_cast<const std::uint8_t*>(data));
  }
  xcb_flush(connection_);
  return true;
}

bool X11WindowPixels::putShared(const RasterImage& image, const Rect& area) {
  if (!bandsTried_) {
    bandsTried_ = true;
    for (auto& band : bands_) band = SharedPixels::create(connection_, kBandPixels);
  }
  if (!bands_[0] || !bands_[1] || static_cast<std::size_t>(area.width) > kBandPixels) return false;
  const int rowsPerBand = static_cast<int>(kBandPixels / static_cast<std::size_t>(area.width));
  std::size_t next = 0;
  for (int y = area.y; y < area.y + area.height; y += rowsPerBand) {
    const int rows = std::min(rowsPerBand, area.y + area.height - y);
    SharedPixels& band = *bands_[next];
    next = 1 - next;
    std::uint32_t* into = band.data();
    for (int r = 0; r < rows; ++r) {
      std::memcpy(into + static_cast<std::size_t>(r) * area.width, image.row(y + r) + area.x,
                  static_cast<std::size_t>(area.width) * 4);
    }
    band.put(window_, context_, area.width, rows, area.x, y);
  }
  return true;
}

}  // namespace torvane
