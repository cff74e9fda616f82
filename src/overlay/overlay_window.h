#pragma once

#include "overlay/canvas_widget.h"
#include "platform/common_dialog.h"
#include "platform/qt_gesture_dialogs.h"
#include "tools/effect_timer.h"
#include "tools/gesture_handlers.h"
#include "windows/program_window.h"

namespace torvane {

// The borderless full-screen window that shows the frozen screen on its canvas 画板, with the
// effect timer 时钟1 and the common dialog 通用对话框1.
class OverlayWindow : public ProgramWindow {
 public:
  OverlayWindow();

  void created() override;
  CanvasSurface& canvas() { return canvas_->surface(); }
  CommonDialog& commonDialog() { return commonDialog_; }
  void applyTool() { handlers_.applyTool(); }

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ScreenPoint pointer() const;
  void openPalette();
  void keepFrozenScreen();

  CanvasWidget* canvas_;
  CommonDialog commonDialog_;
  QtGestureDialogs dialogs_;
  EffectTimer effectTimer_;
  // The screen as captured, as a BMP file: what the Bucket washes the canvas back to.
  SharedBytes frozenScreen_;
  GestureHandlers handlers_;
  bool paletteOpened_ = false;
  bool frozenScreenKept_ = false;
};

}  // namespace torvane
