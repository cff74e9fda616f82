#include "platform/display.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace torvane {

Rect primaryArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

ScreenSize primaryPixels() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QSize size = screen->geometry().size() * screen->devicePixelRatio();
  return {size.width(), size.height()};
}

bool placesOwnWindows() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

std::optional<ScreenPoint> globalPointer() {
  if (!placesOwnWindows()) return std::nullopt;
  const QPoint p = QCursor::pos();
  return ScreenPoint{p.x(), p.y()};
}

}  // namespace torvane
