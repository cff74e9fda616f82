/*
 * Answers the windows' questions about the display system from the toolkit's primary screen, its
 * platform name and, at a fractional scale, the Wayland output.
 */
#include "platform/display.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/wayland/output_scale.h"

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
  // The logical size times the device pixel ratio: 1280x720 at ratio 2 gives 2560x1440. With no
  // screen, the size is zero.
  const QSize size = screen->geometry().size() * screen->devicePixelRatio();
  return {size.width(), size.height()};
}

bool placesOwnWindows() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

std::optional<ScreenPoint> globalPointer() {
  // Only the "wayland" platform returns nothing; every other platform reads QCursor.
  if (!placesOwnWindows()) return std::nullopt;
  const QPoint p = QCursor::pos();
  return ScreenPoint{p.x(), p.y()};
}

}  // namespace torvane
