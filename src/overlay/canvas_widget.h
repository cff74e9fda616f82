#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "canvas/canvas_host.h"
#include "canvas/canvas_surface.h"
#include "core/screen_geometry.h"
#include "display/display.h"

namespace torvane {

class OwnCanvasSurface;
class WindowPixels;

// The canvas on the overlay: shows the canvas image, owns the CanvasSurface and reports its mouse
// events in canvas pixels.
class CanvasWidget : public QWidget, public CanvasHost {
 public:
  struct MouseHandlers {
    std::function<void(int x, int y)> leftPress;
    std::function<void(int x, int y)> mouseMove;
    std::function<void(int x, int y)> leftRelease;
    std::function<void(int x, int y)> rightRelease;
  };

  explicit CanvasWidget(QWidget* parent);
  ~CanvasWidget() override;

  CanvasSurface& surface() { return surface_; }
  // Where the pointer was at the last mouse event this widget saw, in canvas pixels.
  ScreenPoint lastPointer() const { return lastPointer_; }
  void setMouseHandlers(MouseHandlers handlers) { handlers_ = std::move(handlers); }
  // Runs `call` once from the event loop, after the canvas has been painted the first time.
  void callAfterFirstPaint(std::function<void()> call) { afterFirstPaint_ = std::move(call); }
  // Where the display system allows, the canvas sends its pixels to a native window of its own
  // instead of painting into the toolkit's window buffer; at a fractional Wayland output scale
  // to a surface of its own, the only way they reach the output unscaled.
  void sendPixelsDirectly();

  void imageChanged(const Rect& area) override;
  void cursorChanged(const CursorImage* cursor) override;
  int textLineHeight(const FontSpec* font) override;
  Rect drawTextLine(RasterImage& image, int x, int y, std::string_view gbkLine,
                    const FontSpec* font, Colour colour) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint pointOf(const QMouseEvent* event);
  qreal pixelScale() const;
  bool putDirectly(const QRegion& region);
  void putOnOwnSurface(const QRegion& region);
  void paintThroughToolkit(const QRect& area);

  CanvasSurface surface_;

  MouseHandlers handlers_;
  ScreenPoint lastPointer_;
  std::function<void()> afterFirstPaint_;
  std::unique_ptr<WindowPixels> directPixels_;
  const std::optional<FractionalScale> fractional_;
  std::unique_ptr<OwnCanvasSurface> ownSurface_;
  // The pointer in the canvas's logical units as its window last saw it, unrounded; at a scale
  // above one only.
  std::optional<QPointF> windowPointer_;
};

}  // namespace torvane
