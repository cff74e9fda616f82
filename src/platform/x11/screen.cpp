/*
 * Captures the primary screen as opaque 0xFFRRGGBB pixels. On X11 it first reads the root window
 * over the screen's geometry. When that gives nothing, or off X11, the toolkit grabs the screen
 * instead, and its picture is converted to RGB32 and copied row by row.
 */
#include "platform/x11/screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "platform/x11/root_capture.h"

namespace torvane {

RasterImage captureScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, an empty 0 × 0 image is returned.
  if (!screen) return {};
  const QRect geometry = screen->geometry();
  if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    RootCapture shot =
        captureRootArea({geometry.x(), geometry.y(), geometry.width(), geometry.height()});
    // An empty root capture falls through to the toolkit's grab below.
    if (!shot.pixels.pixels.empty()) return std::move(shot.pixels);
  }
  // Any other pixel layout: the toolkit converts it.
  const QImage shot = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) return {};
  RasterImage image;
  image.width = shot.width();
  image.height = shot.height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(shot.constScanLine(y));
    std::uint32_t* target = image.row(y);
    // The top byte of RGB32 is undefined, so it is set to 0xFF.
    for (int x = 0; x < image.width; ++x) target[x] = source[x] | 0xFF000000u;
  }
  return image;
}

}  // namespace torvane
