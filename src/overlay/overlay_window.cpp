#include "overlay/overlay_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "core/app_state.h"
#include "formats/bmp_file.h"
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
constexpr std::chrono::milliseconds kPaletteAtTheLatest{1000};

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
      [this](int x, int y) {
        keepFrozenScreen();
        handlers_.leftPress(x, y);
      },
      [this](int x, int y) { handlers_.mouseMove(x, y); },
      [this](int x, int y) {
        keepFrozenScreen();
        handlers_.leftRelease(x, y);
      },
      [this](int x, int y) { handlers_.rightRelease(x, y); },
  });
}

void OverlayWindow::created() {
  // Captured while no window of ours is visible, so the picture holds only the desktop.
  const Rect primary = primaryArea();
  RasterImage shot = captureScreen();

  setGeometry(primary.x, primary.y, primary.width, primary.height);
  winId();
  windowHandle()->setScreen(QGuiApplication::primaryScreen());
  setWindowState(Qt::WindowFullScreen);
  showEmptyTitle(this);

  canvas_->setGeometry(0, 0, primary.width, primary.height);
  // The capture becomes the canvas image as it is; without one the canvas shows its colour.
  if (shot.width == primary.width && shot.height == primary.height) {
    canvas().adoptImage(std::move(shot));
  } else {
    canvas().resize(primary.width, primary.height);
  }

  // The picture is what the user waits for: the palette follows its first paint, or comes anyway
  // if the window stays covered and unpainted.
  canvas_->callAfterFirstPaint([this] { openPalette(); });
  QTimer::singleShot(kPaletteAtTheLatest, this, [this] { openPalette(); });

  appState().currentTool = Brush;
  applyTool();
}

// Once the picture is on the screen, so that building the palette does not compete with it.
void OverlayWindow::openPalette() {
  if (paletteOpened_) return;
  paletteOpened_ = true;
  waitForDisplayServer();
  const WindowId self = WindowId::Overlay;
  openWindow(WindowId::Palette, &self, false);
}

// The frozen screen's BMP bytes are made when the canvas is first pressed or released on. Every
// change of the canvas image follows one of these, so the image is still the capture, and until
// then the bytes take no memory. The Bucket, their only reader, acts on a release.
void OverlayWindow::keepFrozenScreen() {
  if (frozenScreenKept_) return;
  frozenScreenKept_ = true;
  appState().frozenScreen = std::make_shared<const Bytes>(encodeBmp(canvas().image()));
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
