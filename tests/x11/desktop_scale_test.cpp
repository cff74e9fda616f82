#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/drawn_checks.h"
#include "harness/palette_layout.h"
#include "harness/torvane_process.h"
#include "tools/tool_catalogue.h"
#include "x11/palette_boxes.h"
#include "x11/x_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

namespace layout = palette_layout;

// The X resources that desktops publish on the root window (RESOURCE_MANAGER), where the toolkit
// reads Xft.dpi; set for the life of this object, and put back as they were after it.
class XResources {
 public:
  XResources(Display* display, const std::string& resources)
      : display_(display), root_(DefaultRootWindow(display)) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, root_, XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_STRING && data) {
      before_ = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    write(resources);
  }
  ~XResources() {
    if (before_) {
      write(*before_);
    } else {
      XDeleteProperty(display_, root_, XA_RESOURCE_MANAGER);
    }
    XSync(display_, False);
  }
  XResources(const XResources&) = delete;
  XResources& operator=(const XResources&) = delete;

 private:
  void write(const std::string& text) {
    XChangeProperty(display_, root_, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSync(display_, False);
  }

  Display* display_;
  Window root_;
  std::optional<std::string> before_;
};

bool isFullScreen(const WindowInfo& w, XSession& x) {
  return w.x == 0 && w.y == 0 && w.width == x.screenWidth() && w.height == x.screenHeight();
}

// The program started over `desktop` and shown: the frozen picture and the palette.
struct ShownProgram {
  std::optional<TorvaneProcess> process;
  WindowInfo palette;
};

std::optional<WindowInfo> paletteOf(XSession& x, pid_t pid) {
  for (const WindowInfo& w : x.windowsOf(pid)) {
    if (!isFullScreen(w, x)) return w;
  }
  return std::nullopt;
}

Area areaOf(const WindowInfo& w) { return {w.x, w.y, w.width, w.height}; }

// Starts the program and waits until the screen shows the desktop exactly but for the palette.
::testing::AssertionResult start(XSession& x, const Pixels& desktop,
                                 const std::map<std::string, std::string>& environment,
                                 ShownProgram& shown) {
  x.moveMouse(5, x.screenHeight() - 5);
  shown.process.emplace(environment);
  const pid_t pid = shown.process->pid();
  if (!x.waitForWindow(
          pid, [&](const WindowInfo& w) { return isFullScreen(w, x); }, 10s)) {
    return ::testing::AssertionFailure() << "no overlay: " << shown.process->standardError();
  }
  if (!waitUntil([&] { return paletteOf(x, pid).has_value(); }, 10s)) {
    return ::testing::AssertionFailure() << "no palette";
  }
  shown.palette = *paletteOf(x, pid);
  int differing = 0;
  waitUntil(
      [&] {
        differing = differingPixels(x.grabScreen(), desktop, {areaOf(shown.palette)});
        return differing == 0;
      },
      5s);
  if (differing != 0) {
    return ::testing::AssertionFailure() << differing << " pixels outside the palette differ";
  }
  return ::testing::AssertionSuccess();
}

// Odd points, and points that rounding to a unit of 1.5 pixels would move, so that a stroke or
// text placed by rounded logical positions would land beside the true place. Clear of the palette
// at every scale.
const std::vector<Point> kStroke = {{101, 599}, {203, 599}, {305, 641}, {307, 701}};
constexpr Point kTextPress{741, 61};
// Where the text shows. The toolkit leaves glyphs unhinted while it scales, so the text's pixels
// differ from those drawn with its scaling off; its place and size do not.
constexpr Area kTextArea{kTextPress.first - 40, kTextPress.second - 40, 300, 110};

// The bounds of what differs from the desktop in `area`.
Area inkIn(const Pixels& screen, const Pixels& desktop, const Area& area) {
  int left = area.x + area.width, top = area.y + area.height, right = area.x, bottom = area.y;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (screen.at(x, y) == desktop.at(x, y)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  return {left, top, right - left, bottom - top};
}

// Draws a brush stroke (the tool the program starts with) and types a line of text with the
// palette at `scale`; the screen then shows both over the desktop.
void strokeAndText(XSession& x, const ShownProgram& shown, double scale) {
  x.drag(kStroke);
  const auto [page, index] = layout::kToolButtons[TextPen];
  const layout::Offset button = layout::toolbarButton(page, index);
  x.click(shown.palette.x + static_cast<int>(button.x * scale),
          shown.palette.y + static_cast<int>(button.y * scale));
  x.click(kTextPress.first, kTextPress.second);
  answerDialog(x, shown.process->pid(), "输入文本", "Hello");
}

// A desktop scale, and the same desktop as Torvane showed it with the toolkit's scaling off: the
// canvas's pixels, the stroke and the text in the picture must be the same.
struct ScaleCase {
  const char* name;
  const char* resources;
  std::map<std::string, std::string> environment;
  double scale;
  const char* unscaledResources;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class DesktopScale : public ::testing::TestWithParam<ScaleCase> {};

// The palette follows the desktop's scale; the canvas keeps one pixel per screen pixel, so the
// picture, a stroke and typed text are exactly what they are with the toolkit's scaling off.
TEST_P(DesktopScale, ScalesThePaletteAndKeepsTheCanvasExact) {
  const ScaleCase& c = GetParam();
  XSession x;
  ASSERT_EQ(x.screenWidth(), 1024);
  ASSERT_EQ(x.screenHeight(), 768);
  const Pixels desktop = makePattern(x.screenWidth(), x.screenHeight(), 11);
  x.setDesktop(desktop);

  Pixels reference;
  WindowInfo referencePalette;
  {
    const XResources resources(x.display(), c.unscaledResources);
    ShownProgram unscaled;
    ASSERT_TRUE(start(x, desktop, {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}, unscaled));
    referencePalette = unscaled.palette;
    ASSERT_EQ(referencePalette.width, layout::kWidth);
    strokeAndText(x, unscaled, 1);
    if (HasFatalFailure()) return;
    expectStroke(x, desktop, kStroke, findTool(Brush)->pen->width, blackInk);
    reference = x.grabScreen();
  }
  XSession::pause(200ms);

  const XResources resources(x.display(), c.resources);
  ShownProgram scaled;
  ASSERT_TRUE(start(x, desktop, c.environment, scaled));
  const WindowInfo palette = scaled.palette;
  EXPECT_NEAR(palette.width, layout::kWidth * c.scale, 1);
  EXPECT_NEAR(palette.height, layout::kHeight * c.scale, 1);
  EXPECT_NEAR(palette.x, (x.screenWidth() - palette.width) / 2, 1);
  EXPECT_NEAR(palette.y, (x.screenHeight() - palette.height) / 2, 1);
  EXPECT_GT(changedPixels(x.grabScreen(), desktop, areaOf(palette)),
            palette.width * palette.height * 9 / 10)
      << "the palette is not drawn over the whole of its window";

  strokeAndText(x, scaled, c.scale);
  if (HasFatalFailure()) return;
  const std::vector<Area> apart = {areaOf(palette), areaOf(referencePalette), kTextArea};
  EXPECT_TRUE(waitUntil([&] { return differingPixels(x.grabScreen(), reference, apart) == 0; }, 3s))
      << differingPixels(x.grabScreen(), reference, apart)
      << " pixels differ from the stroke drawn with the toolkit's scaling off";
  const Area text = inkIn(x.grabScreen(), desktop, kTextArea);
  const Area unscaledText = inkIn(reference, desktop, kTextArea);
  EXPECT_GT(unscaledText.width, 0);
  EXPECT_NEAR(text.x, unscaledText.x, 1);
  EXPECT_NEAR(text.y, unscaledText.y, 1);
  EXPECT_NEAR(text.width, unscaledText.width, 2);
  EXPECT_NEAR(text.height, unscaledText.height, 2);
}

// The palette docks in its own units, and the promotion window, framed by the window manager,
// measures its outer size in units too: the frame's widths, which the manager gives in pixels,
// are taken off in units.
TEST_P(DesktopScale, DocksAndFramesInTheToolkitsUnits) {
  const ScaleCase& c = GetParam();
  XSession x;
  const Pixels desktop = makePattern(x.screenWidth(), x.screenHeight(), 12);
  x.setDesktop(desktop);
  const XResources resources(x.display(), c.resources);
  ShownProgram scaled;
  ASSERT_TRUE(start(x, desktop, c.environment, scaled));
  const WindowInfo palette = scaled.palette;

  // Dropped five units below the top, it snaps to the top, hides but for a strip once the
  // pointer leaves, and comes back when the pointer touches the strip.
  const auto pixels = [&](int units) { return static_cast<int>(std::lround(units * c.scale)); };
  const int grabX = palette.x + pixels(layout::kCaptionGrip.x);
  std::vector<Point> drag;
  for (int step = 0; step <= 8; ++step) {
    const int top = palette.y + (pixels(5) - palette.y) * step / 8;
    drag.push_back({grabX, top + pixels(layout::kCaptionGrip.y)});
  }
  x.drag(drag);
  const pid_t pid = scaled.process->pid();
  const auto paletteTopIs = [&](int top) {
    return waitUntil([&] { return paletteOf(x, pid) && paletteOf(x, pid)->y == top; }, 3s);
  };
  EXPECT_TRUE(paletteTopIs(0)) << "top " << paletteOf(x, pid)->y;
  x.moveMouse(grabX, 600);
  EXPECT_TRUE(paletteTopIs(pixels(5 - layout::kHeight))) << "top " << paletteOf(x, pid)->y;
  x.moveMouse(grabX, pixels(2));
  EXPECT_TRUE(paletteTopIs(0)) << "top " << paletteOf(x, pid)->y;

  // The palette is first taken off the edge, where it would hide while the pointer rests on the
  // promotion button.
  std::vector<Point> down;
  for (int step = 0; step <= 8; ++step) {
    down.push_back({grabX, pixels(layout::kCaptionGrip.y) + pixels(200) * step / 8});
  }
  x.drag(down);
  ASSERT_TRUE(paletteTopIs(pixels(200))) << "top " << paletteOf(x, pid)->y;
  const WindowInfo placed = *paletteOf(x, pid);
  const auto clickOnPalette = [&](layout::Offset place) {
    x.click(placed.x + pixels(place.x), placed.y + pixels(place.y));
  };
  // The button's place shows tools until the last page shows.
  const auto buttonPlace = [&] {
    return x.grabArea(placed.x + pixels(layout::kPromotionButton.x - 20),
                      placed.y + pixels(layout::kPromotionButton.y - 10), pixels(40), pixels(20));
  };
  const Pixels firstPage = buttonPlace();
  clickOnPalette(layout::tab(2));
  ASSERT_TRUE(waitUntil([&] { return differingPixels(buttonPlace(), firstPage, {}) > 0; }, 3s))
      << "the palette's last page does not show";
  clickOnPalette(layout::kPromotionButton);
  const auto promo = x.waitForWindow(
      pid, [&](const WindowInfo& w) { return !w.overrideRedirect && !isFullScreen(w, x); }, 5s);
  ASSERT_TRUE(promo) << "no promotion window";
  constexpr int kPromoWidth = 607;
  constexpr int kPromoHeight = 75;
  WindowInfo frame;
  EXPECT_TRUE(waitUntil(
      [&] {
        frame = x.frameOf(promo->id);
        return std::abs(frame.height - pixels(kPromoHeight)) <= 2;
      },
      2s));
  EXPECT_NEAR(frame.width, pixels(kPromoWidth), 2);
  EXPECT_NEAR(frame.height, pixels(kPromoHeight), 2);
  EXPECT_NEAR(frame.y, (x.screenHeight() - pixels(kPromoHeight)) / 2, 2);
  // At 200 % it is wider than this screen, and the manager keeps its left edge on it.
  if (pixels(kPromoWidth) <= x.screenWidth()) {
    EXPECT_NEAR(frame.x, (x.screenWidth() - pixels(kPromoWidth)) / 2, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DesktopScale,
    ::testing::Values(ScaleCase{"XftDpi192", "Xft.dpi:\t192\n", {}, 2, "Xft.dpi:\t192\n"},
                      ScaleCase{"XftDpi144", "Xft.dpi:\t144\n", {}, 1.5, "Xft.dpi:\t144\n"},
                      ScaleCase{
                          "QtScaleFactor2", "", {{"QT_SCALE_FACTOR", "2"}}, 2, "Xft.dpi:\t192\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torvane::e2e
