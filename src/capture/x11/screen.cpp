/*
 * Captures the primary screen as opaque pixels. Under X11 it reads the server's primary area
 * directly. Otherwise, or when that read gives nothing, it grabs through the toolkit's QScreen and
 * converts the result.
 */
#include "capture/x11/screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "capture/x11/root_capture.h"
#include "display/display.h"
#include "display/image_pixels.h"

namespace torvane {

RasterImage captureScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    RootCapture shot = captureRootArea(primaryServerArea());
    // Empty pixels mean the direct read failed or the layout did not fit, so the toolkit grab
    // below is tried.
    if (!shot.pixels.pixels.empty()) return std::move(shot.pixels);
  }
  const QRect geometry = screen->geometry();
  // Any other pixel layout: the toolkit converts it.
  const QImage shot = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height()).toImage();
  if (shot.isNull()) return {};
  return opaquePixels(shot);
}

}  // namespace torvane
