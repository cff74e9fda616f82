#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/screen_geometry.h"
#include "formats/raster_image.h"

class QAbstractNativeEventFilter;
class QRect;
class QWidget;

namespace torvane {

// What differs between the display systems, for the windows to ask. Where a display system has
// no such thing, the call does nothing.

// The primary output in the toolkit's global coordinates. Canvas pixel (0, 0) is its top-left
// pixel, and the palette's coordinates, its centring and its docking edges all refer to it; other
// outputs keep showing the live desktop.
Rect primaryArea();
// The primary output's size in physical pixels: the canvas's size. It differs from the area's
// size where the toolkit works in logical units at a scale above one.
ScreenSize primaryPixels();
// The primary output in the display server's own coordinates: physical pixels on X11, where the
// toolkit keeps the output's top-left corner and divides distances from it by the scale. The same
// as primaryArea() on Wayland.
Rect primaryServerArea();

// The output's scale where it is not whole (Wayland at 1.25, 1.5, 1.75): physical pixels per
// logical unit. The toolkit draws whole scales only, so the canvas then shows the output's pixels
// through a surface of its own, where the compositor offers what that needs. Nothing elsewhere.
struct FractionalScale {
  double scale = 1;
  bool ownSurfacePossible = false;
};
std::optional<FractionalScale> fractionalScale();

// Why a picture of the output cannot be shown pixel for pixel where its size differs from the
// output's size as the canvas would show it, for the message that refuses the start.
std::string scaledPictureCause();

// Whether the program may place its own top-level windows. A Wayland compositor places them
// itself, so there the palette lives inside the overlay instead of floating above it.
bool placesOwnWindows();

// Where the pointer is and which top-level window the display shows there.
struct PointerOnScreen {
  ScreenPoint position;         // in the toolkit's global coordinates
  ScreenPoint primaryPixel;     // in physical pixels from the primary output's top-left corner
  std::uintptr_t topLevel = 0;  // native id of the top-level window under the pointer; 0 for none
};

// The mouse pointer wherever it is, in one request, where the display system can tell it (X11);
// nothing under Wayland, which shows a client the pointer only over its own surfaces.
std::optional<PointerOnScreen> globalPointer();

// Gives the native window an empty title. The toolkit would show the program's name instead, but
// the window's taskbar button and caption are meant to read blank.
void showEmptyTitle(QWidget* window);

// Puts the unmanaged window `window` directly above `sibling` (above the frame the window manager
// drew around it), so that whatever the manager stacks over `sibling` also covers `window`.
void stackAbove(QWidget* window, QWidget* sibling);

// The window's outer frame as the display shows it: on X11 the frame the window manager drew
// around it, invisible resize borders included; elsewhere the toolkit's frame geometry. In the
// toolkit's global coordinates, rounded outward where they are coarser than the server's pixels.
QRect frameOnScreen(QWidget* window);

// Calls `changed` each time the window manager has restacked the windows it manages or has framed
// one of this program's windows anew, for as long as the result lives. Never calls it without a
// window manager that says so.
std::unique_ptr<QAbstractNativeEventFilter> watchStacking(std::function<void()> changed);

// Asks the window manager, before `window` is first shown, to give it no taskbar or pager entry.
void keepOffTaskbar(QWidget* window);

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The widths of the frame the window manager will draw around `window`, asked before the window
// is first shown so that it can be sized to an exact outer size. Waits for the answer, which
// comes within a frame, for two seconds at most. All zero when no window manager answers (then
// nothing frames the window). In the toolkit's logical units, to the nearest.
FrameExtents requestFrameExtents(QWidget* window);

// Waits until the display server has carried out every request sent so far, such as a window's
// first picture, so that work started next does not compete with it.
void waitForDisplayServer();

// Sends pixels straight from the canvas into one native window, with no toolkit buffer between.
class WindowPixels {
 public:
  virtual ~WindowPixels() = default;
  // Copies `area` of `image` (clipped to it) to the same place in the window. False, sending
  // nothing, while the window cannot be seen yet: showing it will ask for the pixels again.
  virtual bool put(const RasterImage& image, Rect area) = 0;
};

// The canvas's own surface below `window` at a fractional scale: the output's physical pixels,
// shown without the toolkit. The window must be clear where the canvas shows.
class OwnCanvasSurface : public WindowPixels {
 public:
  // Physical pixels per logical unit: the compositor's preferred scale where it says one.
  virtual double scale() const = 0;
};

// The own surface where `fractionalScale()` says it is possible and `window` has its native
// surface; nothing otherwise.
std::unique_ptr<OwnCanvasSurface> ownCanvasSurfaceBelow(QWidget* window);

// The direct path to `window`'s native window, whose pixels are the display server's (X11, at any
// scale); nothing otherwise, and the toolkit paints.
std::unique_ptr<WindowPixels> directPixelsFor(QWidget* window);

}  // namespace torvane
