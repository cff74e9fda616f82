#include "overlay/overlay_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string>

#include "capture/capture_failure_box.h"
#include "capture/screen_capture.h"
#include "core/app_state.h"
#include "display/display.h"
#include "formats/bmp_file.h"
#include "sound/sdl_sound.h"
#include "system/termination_signals.h"
#include "tools/tool_catalogue.h"
#include "windows/open_window.h"
#include "windows/program_end.h"

namespace torvane {

namespace {

constexpr std::chrono::milliseconds kPaletteAtTheLatest{1000};
constexpr int kCaptureFailedExitCode = 3;

// Showing anything but the real screen would defeat the program, so it says why and ends, unless
// the user has the desktop ask again after a refusal: then it returns.
void refuseToStart(const std::string& failure, CaptureFailure kind) {
  std::fprintf(stderr, "torvane: cannot capture the screen: %s.\n", failure.c_str());
  // A polite kill while the box shows still ends with the failure's code.
  std::function<void()> afterwards =
      replaceTerminationRoutine([] { endProgram(kCaptureFailedExitCode); });
  if (explainCaptureFailure(failure, kind) == AfterCaptureFailure::CaptureAgain) {
    replaceTerminationRoutine(std::move(afterwards));
    return;
  }
  endProgram(kCaptureFailedExitCode);
}

}  // namespace

OverlayWindow::OverlayWindow(WindowSlot& palette, StartHandOver& start)
    : palette_(palette),
      start_(start),
      canvas_(new CanvasWidget(this)),
      commonDialog_(this),
      dialogs_(commonDialog_),
      effectTimer_([this] { handlers_.effectTick(); }),
      handlers_(
          canvas_->surface(), effectTimer_, dialogs_, sdlSoundPlayer(),
          [this] { return pointer(); }, frozenScreen_) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QString());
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
  CaptureResult shot = captureScreenPicture(start_);
  while (!shot.hasPicture()) {
    start_.dismissStandIn();
    refuseToStart(shot.error, shot.failure);
    shot = captureScreenPicture(start_);
  }
  const Rect primary = primaryArea();

  setGeometry(primary.x, primary.y, primary.width, primary.height);
  winId();
  windowHandle()->setScreen(QGuiApplication::primaryScreen());
  windowHandle()->installEventFilter(this);
  setWindowState(Qt::WindowFullScreen);
  fullScreenAsked_ = true;
  showEmptyTitle(this);

  canvas_->setGeometry(0, 0, primary.width, primary.height);
  canvas_->sendPixelsDirectly();
  // The capture becomes the canvas image as it is; its file is made at the first touch.
  canvas().adoptImage(std::move(shot.pixels));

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
  // Not under the picture shown during the start, should the overlay still not be shown.
  start_.dismissStandIn();
  openWindow(palette_, this, false);
}

// The frozen screen's BMP bytes are made when the canvas is first pressed or released on. Every
// change of the canvas image follows one of these, so the image is still the capture, and until
// then the bytes take no memory. The Bucket, their only reader, acts on a release.
void OverlayWindow::keepFrozenScreen() {
  if (frozenScreenKept_) return;
  frozenScreenKept_ = true;
  frozenScreen_ = std::make_shared<const Bytes>(encodeBmp(canvas().image()));
}

// The pointer in canvas pixels, wherever it is. Where the display system keeps the pointer to
// itself, the canvas's own events tell it: it holds the button while a tool sprays, so it sees
// every move.
ScreenPoint OverlayWindow::pointer() const {
  if (const std::optional<PointerOnScreen> global = globalPointer()) return global->primaryPixel;
  return canvas_->lastPointer();
}

// The picture shown while the program started covers this window, so the server would not ask
// the canvas to paint. Once the window manager has shown this window, the stand-in goes: the
// canvas is told to paint, and until it has, the screen keeps the same pixels, since neither
// window has a background.
bool OverlayWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    watched->removeEventFilter(this);
    start_.dismissStandIn();
  }
  return false;
}

// A window manager may take the full-screen state away, as i3 does when another window on the
// workspace is activated, and then tile the picture beside it. The picture asks for it again at
// once, so that it never shows moved or cut; a minimised picture stays minimised. Not while a box
// of ours waits for an answer: i3 takes the state away again as soon as the box has the keyboard,
// and the two would trade it back and forth for as long as the box stays, keys lost between. The
// picture asks again once it is active after the box.
void OverlayWindow::keepFullScreen() {
  if (!fullScreenAsked_ || windowAwaitingAnswer()) return;
  QTimer::singleShot(0, this, [this] {
    if (!(windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized))) {
      setWindowState(windowState() | Qt::WindowFullScreen);
    }
  });
}

// A window manager that resized the window (tiled it, then made it full-screen again) leaves the
// parts shown anew unpainted, as nothing draws the window's background: the whole canvas goes out
// again.
void OverlayWindow::resizeEvent(QResizeEvent* event) {
  canvas_->update();
  ProgramWindow::resizeEvent(event);
}

// The palette floats above this window; keep it there when the window manager raises us. A
// click on the picture must not bury a window that waits for the user's answer: that window
// comes back to the front instead.
void OverlayWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) keepFullScreen();
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    keepFullScreen();
    if (QWidget* answer = windowAwaitingAnswer()) {
      answer->raise();
      answer->activateWindow();
    } else if (ProgramWindow* palette = palette_.window()) {
      palette->raise();
    }
  }
  ProgramWindow::changeEvent(event);
}

}  // namespace torvane
