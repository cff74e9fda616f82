#pragma once

#include "capture/start_hand_over.h"
#include "dialogs/common_dialog.h"
#include "dialogs/qt_gesture_dialogs.h"
#include "overlay/canvas_widget.h"
#include "tools/effect_timer.h"
#include "tools/gesture_handlers.h"
#include "windows/open_window.h"
#include "windows/overlay_controls.h"
#include "windows/program_window.h"

namespace torvane {

// The borderless full-screen window that shows the frozen screen on its canvas, with the timer
// that drives the spraying tools and the file dialogs. It opens the palette once the picture shows.
class OverlayWindow : public ProgramWindow, public OverlayControls {
 public:
  // The start's picture becomes the canvas; `start` outlives the window.
  OverlayWindow(WindowSlot& palette, StartHandOver& start);

  void created() override;
  CanvasSurface& canvas() { return canvas_->surface(); }

  ProgramWindow& overlayWindow() override { return *this; }
  void applyTool() override { handlers_.applyTool(); }
  CommonDialog& commonDialog() override { return commonDialog_; }
  void undo() override { canvas().undo(); }
  void redo() override { canvas().redo(); }
  const RasterImage& picture() override { return canvas().image(); }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ScreenPoint pointer() const;
  void openPalette();
  void keepFrozenScreen();
  void keepFullScreen();

  WindowSlot& palette_;
  StartHandOver& start_;
  CanvasWidget* canvas_;
  CommonDialog commonDialog_;
  QtGestureDialogs dialogs_;
  EffectTimer effectTimer_;
  // The screen as captured, as a BMP file: what the Bucket washes the canvas back to.
  SharedBytes frozenScreen_;
  GestureHandlers handlers_;
  bool paletteOpened_ = false;
  bool frozenScreenKept_ = false;
  bool fullScreenAsked_ = false;
};

}  // namespace torvane
