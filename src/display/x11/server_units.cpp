/*
 * Converts X server pixels to the toolkit's units around the primary screen's native origin, using
 * its device pixel ratio. Both are read afresh on each call.
 */
#include "display/x11/server_units.h"

#include <qpa/qplatformscreen.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "core/scaled_area.h"

namespace torvane {

namespace {

struct PrimaryScale {
  QPoint origin;
  qreal scale = 1;
};

PrimaryScale primaryScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, the origin is (0,0) and the scale 1, so values pass unchanged.
  if (!screen) return {};
  return {screen->handle()->geometry().topLeft(), screen->devicePixelRatio()};
}

}  // namespace

QPoint logicalPoint(QPoint server) {
  const PrimaryScale primary = primaryScale();
  // The result is floored, not truncated toward zero. At scale 1.5 a pixel at -1 from the origin
  // gives -0.67 and so unit -1, the unit left of the origin, not unit 0.
  const QPoint from = server - primary.origin;
  return primary.origin + QPoint(static_cast<int>(std::floor(from.x() / primary.scale)),
                                 static_cast<int>(std::floor(from.y() / primary.scale)));
}

QRect logicalArea(const QRect& server) {
  const PrimaryScale primary = primaryScale();
  const QRect from = server.translated(-primary.origin);
  const Rect area =
      logicalAreaCovering({from.x(), from.y(), from.width(), from.height()}, primary.scale);
  return QRect(area.x, area.y, area.width, area.height).translated(primary.origin);
}

int logicalLength(int server) {
  return static_cast<int>(std::lround(server / primaryScale().scale));
}

}  // namespace torvane
