#include "platform/x11/screen.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <bit>
#include <cstdlib>
#include <memory>
#include <optional>

namespace torvane {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The usual X server layout: 32-bit little-endian words of 0x00RRGGBB.
bool rootHasRgb32Pixels(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  if (std::endian::native != std::endian::little ||
      setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen->root_depth != 24) {
    return false;
  }
  bool words = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == 24) words = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  }
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen->root_visual) continue;
      return words && v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
             v.data->blue_mask == 0xFF;
    }
  }
  return false;
}

// 0x00RRGGBB words, rows `stride` words apart, as opaque pixels.
RasterImage opaquePixels(const std::uint32_t* words, int width, int height, std::size_t stride) {
  RasterImage image(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* source = words + y * stride;
    std::uint32_t* target = image.row(y);
    for (int x = 0; x < width; ++x) target[x] = source[x] | kOpaque;
  }
  return image;
}

// A shared memory segment the X server writes the picture into: no copy through the socket.
// Nothing when the server lacks MIT-SHM 1.2 (file descriptor passing) or any step fails.
std::optional<RasterImage> readThroughSharedMemory(xcb_connection_t* connection, xcb_window_t root,
                                                   const QRect& area) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (!shm || !shm->present) return std::nullopt;
  const ReplyPtr<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr),
      &std::free);
  if (!version || (version->major_version == 1 && version->minor_version < 2)) {
    return std::nullopt;
  }
  const std::size_t bytes = static_cast<std::size_t>(area.width()) * area.height() * 4;
  const int fd = memfd_create("torvane-capture", MFD_CLOEXEC);
  if (fd < 0) return std::nullopt;
  void* mapping = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    // Populated at once: far cheaper than a fault for every page read.
    mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
  }
  if (mapping == MAP_FAILED) {
    close(fd);
    return std::nullopt;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(connection);
  xcb_shm_attach_fd(connection, segment, fd, 0);  // the library closes fd once it is sent
  const ReplyPtr<xcb_shm_get_image_reply_t> reply(
      xcb_shm_get_image_reply(
          connection,
          xcb_shm_get_image(connection, root, static_cast<std::int16_t>(area.x()),
                            static_cast<std::int16_t>(area.y()),
                            static_cast<std::uint16_t>(area.width()),
                            static_cast<std::uint16_t>(area.height()), ~0u,
                            XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
          nullptr),
      &std::free);
  xcb_shm_detach(connection, segment);
  xcb_flush(connection);
  std::optional<RasterImage> image;
  if (reply && reply->size == bytes) {
    image = opaquePixels(static_cast<const std::uint32_t*>(mapping), area.width(), area.height(),
                         static_cast<std::size_t>(area.width()));
  }
  munmap(mapping, bytes);
  return image;
}

// The same through the socket, in one GetImage request.
std::optional<RasterImage> readThroughSocket(xcb_connection_t* connection, xcb_window_t root,
                                             const QRect& area) {
  const xcb_get_image_cookie_t cookie = xcb_get_image(
      connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(area.x()),
      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
      static_cast<std::uint16_t>(area.height()), ~0u);
  const ReplyPtr<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection, cookie, nullptr),
                                              &std::free);
  const std::size_t pixels = static_cast<std::size_t>(area.width()) * area.height();
  if (!reply || static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) != pixels * 4) {
    return std::nullopt;
  }
  return opaquePixels(reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get())),
                      area.width(), area.height(), static_cast<std::size_t>(area.width()));
}

// Reads the area straight from the root window, with no toolkit pixmap and no pixel conversion
// but the alpha byte. Nothing when the display is not an X server with the usual pixel layout, or
// the read fails.
std::optional<RasterImage> captureRootArea(const QRect& area) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || area.isEmpty()) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  if (!screen || !rootHasRgb32Pixels(setup, screen)) return std::nullopt;
  if (auto image = readThroughSharedMemory(connection, screen->root, area)) return image;
  return readThroughSocket(connection, screen->root, area);
}

}  // namespace

RasterImage captureScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect geometry = screen->geometry();
  if (std::optional<RasterImage> shot = captureRootArea(geometry)) return std::move(*shot);
  const QImage shot = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) return {};
  return opaquePixels(reinterpret_cast<const std::uint32_t*>(shot.constBits()), shot.width(),
                      shot.height(), static_cast<std::size_t>(shot.bytesPerLine() / 4));
}

}  // namespace torvane
