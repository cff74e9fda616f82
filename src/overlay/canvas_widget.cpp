#include "overlay/canvas_widget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/scaled_area.h"
#include "display/display.h"
#include "display/image_pixels.h"
#include "overlay/pointer_pixel.h"
#include "text/text_painter.h"

namespace torvane {

// The canvas holds the output's physical pixels; the toolkit may lay the widget out in logical
// units at a scale above one, so every place is converted here. On X11 the canvas's native
// window has the server's pixels at any scale. At a fractional Wayland output scale the device
// pixel ratio is whole (Qt 6.4) or fractional but drawn through a resampling painter (Qt 6.8):
// only the canvas's own surface knows the output's pixels.
qreal CanvasWidget::pixelScale() const {
  if (ownSurface_) return ownSurface_->scale();
  return fractional_ ? fractional_->scale : devicePixelRatioF();
}

// Positions come in 1/256 of a logical unit on Wayland, fine enough for every physical pixel
// but taken to a step: a pointer on a pixel's edge may come a hair before it (175.4258 for
// 307 / 1.75). pixelAt() puts it back on its pixel.
QPoint CanvasWidget::pointOf(const QMouseEvent* event) {
  QPointF position = event->position();
  if (windowPointer_ && (*windowPointer_ - position).manhattanLength() <= 2) {
    position = *windowPointer_;
  }
  const qreal scale = pixelScale();
  const QPoint p(pixelAt(position.x(), scale), pixelAt(position.y(), scale));
  lastPointer_ = {p.x(), p.y()};
  return p;
}

CanvasWidget::CanvasWidget(QWidget* parent)
    : QWidget(parent), surface_(*this), fractional_(fractionalScale()) {
  // The canvas's own surface lies below the window, which must then be clear where it shows:
  // settled before the window exists.
  if (fractional_ && fractional_->ownSurfacePossible) {
    window()->setAttribute(Qt::WA_TranslucentBackground);
  }
  // Every pixel comes from the canvas image: no background erase, no double buffer flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  surface_.setBackgroundColour(colourFromPixel(palette().color(QPalette::Window).rgb()));
}

CanvasWidget::~CanvasWidget() = default;

void CanvasWidget::imageChanged(const Rect& area) {
  if (ownSurface_) {
    ownSurface_->put(surface_.image(), area);
    return;
  }
  const qreal scale = devicePixelRatioF();
  const Rect units = scale == 1 ? area : logicalAreaCovering(area, scale);
  update(units.x, units.y, units.width, units.height);
}

void CanvasWidget::cursorChanged(const CursorImage* cursor) {
  if (!cursor) {
    setCursor(Qt::ArrowCursor);
    return;
  }
  const QImage image(reinterpret_cast<const uchar*>(cursor->argb.data()), cursor->width,
                     cursor->height, cursor->width * 4, QImage::Format_ARGB32);
  setCursor(QCursor(QPixmap::fromImage(image), cursor->hotX, cursor->hotY));
}

int CanvasWidget::textLineHeight(const FontSpec* font) { return torvane::textLineHeight(font); }

Rect CanvasWidget::drawTextLine(RasterImage& image, int x, int y, std::string_view gbkLine,
                                const FontSpec* font, Colour colour) {
  return torvane::drawTextLine(image, x, y, gbkLine, font, colour);
}

void CanvasWidget::sendPixelsDirectly() {
  if (fractional_) {
    ownSurface_ = ownCanvasSurfaceBelow(window());
    if (ownSurface_) window()->windowHandle()->installEventFilter(this);
    return;
  }
  directPixels_ = directPixelsFor(this);
  if (!directPixels_) return;
  // Its paint events then come with no toolkit buffer behind them.
  setAttribute(Qt::WA_PaintOnScreen);
  if (devicePixelRatioF() != 1) windowHandle()->installEventFilter(this);
}

// The toolkit rounds pointer positions to whole logical units on their way from the window to a
// widget; at a scale above one a unit spans more than one pixel, so the window's own position
// is kept for the widget's event that follows. The window is the canvas's own native window
// (X11) or the overlay's (the own surface on Wayland).
bool CanvasWidget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const QPointF origin =
          watched == windowHandle() ? QPointF() : QPointF(mapTo(window(), QPoint()));
      windowPointer_ = static_cast<QMouseEvent*>(event)->position() - origin;
      break;
    }
    default:
      break;
  }
  return false;
}

QPaintEngine* CanvasWidget::paintEngine() const {
  return directPixels_ ? nullptr : QWidget::paintEngine();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  if (directPixels_) {
    if (!putDirectly(event->region())) return;
  } else if (ownSurface_) {
    putOnOwnSurface(event->region());
  } else {
    paintThroughToolkit(event->rect());
  }
  // Queued, so that it runs once this paint has gone out to the screen.
  if (afterFirstPaint_) QTimer::singleShot(0, this, std::exchange(afterFirstPaint_, nullptr));
}

// False when nothing could go out yet: the window is not on the screen, and showing it will
// ask for this paint again.
bool CanvasWidget::putDirectly(const QRegion& region) {
  const qreal scale = devicePixelRatioF();
  for (const QRect& r : region) {
    const Rect units{r.x(), r.y(), r.width(), r.height()};
    const Rect pixels = scale == 1 ? units : physicalAreaCovering(units, scale);
    if (!directPixels_->put(surface_.image(), pixels)) return false;
  }
  return true;
}

// The toolkit has cleared the area of its window to transparent, which shows the canvas's own
// surface below.
void CanvasWidget::putOnOwnSurface(const QRegion& region) {
  const qreal scale = pixelScale();
  for (const QRect& r : region) {
    ownSurface_->put(surface_.image(),
                     physicalAreaCovering({r.x(), r.y(), r.width(), r.height()}, scale));
  }
}

void CanvasWidget::paintThroughToolkit(const QRect& area) {
  const QImage view = imageView(surface_.image());
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const qreal scale = devicePixelRatioF();
  if (scale == 1) {
    painter.drawImage(area, view, area);
  } else {
    // One canvas pixel to one device pixel.
    painter.drawImage(
        QRectF(area), view,
        QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale));
  }
}

// Never more pixels than the output has: the toolkit rounds an output's logical size to whole
// units, which at 1.5 can span one pixel more than the output (1024 pixels, 683 units).
void CanvasWidget::resizeEvent(QResizeEvent*) {
  const qreal scale = pixelScale();
  const ScreenSize output = primaryPixels();
  surface_.resize(std::min(static_cast<int>(std::lround(width() * scale)), output.width),
                  std::min(static_cast<int>(std::lround(height() * scale)), output.height));
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && handlers_.leftPress) {
    handlers_.leftPress(pointOf(event).x(), pointOf(event).y());
  }
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  if (handlers_.mouseMove) handlers_.mouseMove(pointOf(event).x(), pointOf(event).y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = pointOf(event);
  if (event->button() == Qt::LeftButton && handlers_.leftRelease) {
    handlers_.leftRelease(p.x(), p.y());
  } else if (event->button() == Qt::RightButton && handlers_.rightRelease) {
    handlers_.rightRelease(p.x(), p.y());
  }
}

}  // namespace torvane
