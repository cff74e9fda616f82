#include "overlay/overlay_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "core/app_state.h"
#include "platform/display.h"
#include "platform/x11/screen.h"
#include "platform/x11/x11_window.h"
#include "tools/tool_catalogue.h"
#include "windows/open_window.h"

namespace torvane {

namespace {

// The form's design place and size; the creation handler replaces them with the whole screen.
constexpr QRect kDesignGeometry{50, 50, 253, 114};
constexpr QRect kCanvasDesignGeometry{16, 16, 32, 32};
constexpr std::chrono::milliseconds kFinishStartAtTheLatest{1000};

}  // namespace

OverlayWindow::OverlayWindow()
    : canvas_(new CanvasWidget(this)),
      dialogs_(commonDialog_),
      effectTimer_([this] { handlers_.effectTick(); }),
      handlers_(canvas_->surface(), effectTimer_, dialogs_, [this] { return pointer(); }) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QString());
  setGeometry(kDesignGeometry);
  canvas_->setGeometry(kCanvasDesignGeometry);
  canvas_->setMouseHandlers({
      [this](int x, int y) { handlers_.leftPress(x, y); },
      [this](int x, int y) { handlers_.mouseMove(x, y); },
      [this](int x, int y) { handlers_.leftRelease(x, y); },
      [this](int x, int y) { handlers_.rightRelease(x, y); },
  });
}

void OverlayWindow::created() {
  AppState& state = appState();
  // Captured while no window of ours is visible, so the picture holds only the desktop.
  shot_ = captureScreen();

  const Rect primary = primaryArea();
  setGeometry(primary.x, primary.y, primary.width, primary.height);
  winId();
  windowHandle()->setScreen(QGuiApplication::primaryScreen());
  setWindowState(Qt::WindowFullScreen);
  showEmptyTitle(this);

  canvas_->setGeometry(0, 0, primary.width, primary.height);
  canvas().resize(primary.width, primary.height);
  canvas().setBackground(nullptr, shot_.pixels());

  // The picture is what the user waits for: the rest follows its first paint, or comes anyway
  // if the window stays covered and unpainted.
  canvas_->callAfterFirstPaint([this] { finishStart(); });
  QTimer::singleShot(kFinishStartAtTheLatest, this, [this] { finishStart(); });

  state.currentTool = Brush;
  applyTool();
}

// Once the picture is on the screen: the frozen screen's BMP bytes, made from the capture itself
// since the canvas may already carry a drawing, and then the palette, through which alone the
// Bucket that reads them is chosen.
void OverlayWindow::finishStart() {
  if (started_) return;
  started_ = true;
  waitForDisplayServer();
  appState().frozenScreen = std::make_shared<const Bytes>(shot_.bmpFile());
  shot_ = {};
  const WindowId self = WindowId::Overlay;
  openWindow(WindowId::Palette, &self, false);
}

// The pointer in canvas pixels, wherever it is. Where the display system keeps the pointer to
// itself, the canvas's own events tell it: it holds the button while a tool sprays, so it sees
// every move.
ScreenPoint OverlayWindow::pointer() const {
  if (const std::optional<ScreenPoint> global = globalPointer()) {
    const Rect primary = primaryArea();
    return {global->x - primary.x, global->y - primary.y};
  }
  return canvas_->lastPointer();
}

// The palette floats above this window; keep it there when the window manager raises us.
void OverlayWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (ProgramWindow* palette = findWindow(WindowId::Palette)) palette->raise();
  }
  ProgramWindow::changeEvent(event);
}

}  // namespace torvane
