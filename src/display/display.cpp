/*
 * Answers the display questions from the toolkit's primary screen, the Wayland fractional output
 * and the X11 pointer query. Without a primary screen the geometry calls return empty values.
 */
#include "display/display.h"

#include <qpa/qplatformscreen.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "display/wayland/canvas_subsurface.h"
#include "display/wayland/output_scale.h"
#include "display/x11/pointer_query.h"

namespace torvane {

Rect primaryArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

ScreenSize primaryPixels() {
  // At a fractional scale the toolkit's whole device pixels miss the output's.
  if (const FractionalOutput* output = fractionalOutput(); output && output->obstacle.empty()) {
    return output->pixels;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  // The toolkit rounds an X11 output's logical size to whole units (1024 pixels at 1.5 become
  // 683 units): the server's own size is the exact one.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    const Rect area = primaryServerArea();
    return {area.width, area.height};
  }
  // For example, a 1280 by 720 geometry at a ratio of 2 gives 2560 by 1440 pixels.
  const QSize size = screen->geometry().size() * screen->devicePixelRatio();
  return {size.width(), size.height()};
}

Rect primaryServerArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  // The platform screen's geometry is in the server's native pixels, not in the toolkit's logical
  // units.
  const QRect area = screen->handle()->geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

std::optional<FractionalScale> fractionalScale() {
  const FractionalOutput* output = fractionalOutput();
  if (!output) return std::nullopt;
  // An own surface is possible only with an empty obstacle, the same case in which
  // CanvasSubsurface::below makes one.
  return FractionalScale{output->scale, output->obstacle.empty()};
}

std::unique_ptr<OwnCanvasSurface> ownCanvasSurfaceBelow(QWidget* window) {
  const FractionalOutput* output = fractionalOutput();
  if (!output) return nullptr;
  // Gives nothing while the window has no native surface yet.
  return CanvasSubsurface::below(window->windowHandle(), *output);
}

std::string scaledPictureCause() { return scaledOutputCause(); }

bool placesOwnWindows() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

std::optional<PointerOnScreen> globalPointer() { return queryPointer(); }

}  // namespace torvane
