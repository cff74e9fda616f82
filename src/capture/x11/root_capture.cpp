/*
 * Reads an area of the X root window through GetImage in horizontal strips, with up to
 * kStripsInFlight requests pending at once. primaryMonitor picks the area from the RandR 1.5
 * monitor list. readArea copies only a depth-24 root with an RGB32 visual, and forces each pixel
 * opaque. A strip that fails leaves the pixels empty, but the area is still returned.
 */
#include "capture/x11/root_capture.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>

#include "display/x11/pixel_layout.h"
#include "display/x11/xcb_connection.h"

namespace torvane {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Each reply stays below the C library's threshold for a mapping of its own, so the strips reuse
// the same warm heap memory instead of faulting in fresh pages for every one.
constexpr std::size_t kStripBytes = 96 * 1024;
// Requests kept in flight, so that the server works on the next strip while one is copied.
constexpr std::size_t kStripsInFlight = 8;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

std::optional<Rect> primaryMonitor(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
  // Without RandR 1.5 there is no monitor list, and the caller falls back to the whole root.
  if (!randr || !randr->present) return std::nullopt;
  const ReplyPtr<xcb_randr_query_version_reply_t> version(
      xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr),
      &std::free);
  if (!version || version->major_version < 1 ||
      (version->major_version == 1 && version->minor_version < 5)) {
    return std::nullopt;
  }
  const ReplyPtr<xcb_randr_get_monitors_reply_t> monitors(
      xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1),
                                   nullptr),
      &std::free);
  if (!monitors) return std::nullopt;
  std::optional<Rect> chosen;
  for (auto m = xcb_randr_get_monitors_monitors_iterator(monitors.get()); m.rem;
       xcb_randr_monitor_info_next(&m)) {
    const Rect area{m.data->x, m.data->y, m.data->width, m.data->height};
    // The first monitor marked primary wins; otherwise the first one listed.
    if (m.data->primary) return area;
    if (!chosen) chosen = area;
  }
  return chosen;
}

RootCapture readArea(const XcbConnection& display, const Rect& area) {
  RootCapture shot{.area = area, .pixels = {}};
  xcb_connection_t* connection = display.connection;
  const xcb_screen_t* screen = display.screen;
  // Any other depth or visual would need a conversion this copy does not do.
  if (!screen || area.empty() || screen->root_depth != 24 ||
      !isRgb32Visual(xcb_get_setup(connection), screen, screen->root_visual)) {
    return shot;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * 4;
  // Example: width 1920 gives 7680 bytes a row, and 98304 / 7680 gives 12 rows a strip. A row
  // wider than 96 KiB still gets one row.
  const int rowsPerStrip = static_cast<int>(std::max<std::size_t>(1, kStripBytes / rowBytes));
  RasterImage image;
  image.width = area.width;
  image.height = area.height;
  image.pixels.resize(static_cast<std::size_t>(area.width) * area.height);

  std::deque<xcb_get_image_cookie_t> inFlight;
  int requested = 0;
  const auto requestNext = [&] {
    // Only the last strip may be shorter: 1000 rows in strips of 12 end with a strip of 4.
    const int rows = std::min(rowsPerStrip, area.height - requested);
    inFlight.push_back(xcb_get_image(
        connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(area.x),
        static_cast<std::int16_t>(area.y + requested), static_cast<std::uint16_t>(area.width),
        static_cast<std::uint16_t>(rows), ~0u));
    requested += rows;
  };
  bool complete = true;
  for (int received = 0; received < area.height;) {
    while (requested < area.height && inFlight.size() < kStripsInFlight) requestNext();
    const ReplyPtr<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(connection, inFlight.front(), nullptr), &std::free);
    inFlight.pop_front();
    // Replies come back in request order, so this matches the row count that requestNext asked
    // for.
    const int rows = std::min(rowsPerStrip, area.height - received);
    // Later replies are still read and freed, so nothing is left waiting on the connection.
    if (!complete || !reply ||
        static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) != rowBytes * rows) {
      complete = false;
      received += rows;
      continue;
    }
    const auto* source = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
    std::uint32_t* target = image.row(received);
    for (std::size_t i = 0, n = static_cast<std::size_t>(area.width) * rows; i < n; ++i) {
      // The top byte of a depth-24 pixel carries no colour, so it is set to opaque.
      target[i] = source[i] | kOpaque;
    }
    received += rows;
  }
  // A partly read image is dropped, so a caller sees either every row or none.
  if (complete) shot.pixels = std::move(image);
  return shot;
}

}  // namespace

RootCapture capturePrimaryMonitor() {
  // A connection that lives only for this call.
  const XcbConnection display;
  return capturePrimaryMonitor(display);
}

RootCapture capturePrimaryMonitor(const XcbConnection& display) {
  if (!display.screen) return {};
  const xcb_screen_t* screen = display.screen;
  // Without a monitor list, the whole root at the screen's size.
  const Rect area = primaryMonitor(display.connection, screen->root)
                        .value_or(Rect{0, 0, screen->width_in_pixels, screen->height_in_pixels});
  return readArea(display, area);
}

RootCapture captureRootArea(const Rect& area) {
  const XcbConnection display;
  return readArea(display, area);
}

}  // namespace torvane
