#pragma once

#include <QWidget>
#include <functional>

#include "canvas/canvas_host.h"
#include "canvas/canvas_surface.h"
#include "core/screen_geometry.h"

namespace torvane {

// The control 画板: shows the canvas image, owns the CanvasSurface and reports its mouse events
// in canvas pixels.
class CanvasWidget : public QWidget, public CanvasHost {
 public:
  struct MouseHandlers {
    std::function<void(int x, int y)> leftPress;
    std::function<void(int x, int y)> mouseMove;
    std::function<void(int x, int y)> leftRelease;
    std::function<void(int x, int y)> rightRelease;
  };

  explicit CanvasWidget(QWidget* parent);

  CanvasSurface& surface() { return surface_; }
  // Where the pointer was at the last mouse event this widget saw, in canvas pixels.
  ScreenPoint lastPointer() const { return lastPointer_; }
  void setMouseHandlers(MouseHandlers handlers) { handlers_ = std::move(handlers); }
  // Runs `call` once from the event loop, after the canvas has been painted the first time.
  void callAfterFirstPaint(std::function<void()> call) { afterFirstPaint_ = std::move(call); }

  void imageChanged(const Rect& area) override;
  void cursorChanged(const CursorImage* cursor) override;
  int textLineHeight(const FontSpec* font) override;
  Rect drawTextLine(RasterImage& image, int x, int y, std::string_view gbkLine,
                    const FontSpec* font, Colour colour) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CanvasSurface surface_;
  QPoint pointOf(const QMouseEvent* event);

  MouseHandlers handlers_;
  ScreenPoint lastPointer_;
  std::function<void()> afterFirstPaint_;
};

}  // namespace torvane
