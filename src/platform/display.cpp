#include "platform/display.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/x11/pointer_query.h"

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

std::optional<PointerOnScreen> globalPointer() { return queryPointer(); }

}  // namespace torvane
