#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "harness/screen_checks.h"
#include "tools/tool_catalogue.h"
#include "x11/solid_window.h"
#include "x11/x11_palette_driver.h"

// The program under the X11 window managers users run, each on a display of its own that
// scripts/with-display.sh --wm starts: compositing ones that draw shadows and fade or animate
// windows, and a tiling one.

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

struct WindowManagerCase {
  const char* name;  // as scripts/with-display.sh --wm names it
  bool composites;
  // How far around the palette and the boxes the compositor draws its shadow.
  int shadowBand;
  // Whether it draws a background of its own over the root, so that the desktop shows only in a
  // window of the desktop type, as a desktop shell would make it.
  bool coversTheRoot;
  // Whether the picture stays full-screen while another window is active. i3 takes full-screen
  // away from a window when another one on its workspace is activated, and tiles the two; the
  // picture asks for it again, so it is tiled only for a moment.
  bool keepsFullScreenBehindOthers;
};

constexpr WindowManagerCase kWindowManagers[] = {
    {"openbox", false, 0, false, true}, {"picom", true, 24, false, true},
    {"xfwm4", true, 24, false, true},   {"kwin", true, 64, true, true},
    {"mutter", true, 24, true, true},   {"i3", false, 0, false, false},
};

Area areaOf(const WindowInfo& w) { return {w.x, w.y, w.width, w.height}; }

// What the screen shows beyond the frozen desktop, outside `windows` of the program and the
// panels: only their shadows, pixels no lighter than the desktop within `band` of one of them,
// and an outline one pixel wide around them, of any colour (KWin's frames have one).
::testing::AssertionResult showsTheDesktopAround(const Pixels& screen, const Pixels& desktop,
                                                 const std::vector<Area>& windows, int band,
                                                 const std::vector<Area>& panels) {
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const std::uint32_t got = screen.at(x, y);
      const std::uint32_t under = desktop.at(x, y);
      if (got == under) continue;
      const auto covers = [&](const Area& a) { return a.contains(x, y); };
      if (std::any_of(windows.begin(), windows.end(), covers) ||
          std::any_of(panels.begin(), panels.end(), covers)) {
        continue;
      }
      const auto within = [&](int distance) {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const Area& a) { return a.grownBy(distance).contains(x, y); });
      };
      if (within(1)) continue;
      const bool nearOne = within(band);
      bool darker = true;
      for (int shift = 0; shift < 24; shift += 8) {
        darker = darker && (got >> shift & 0xFF) <= (under >> shift & 0xFF);
      }
      if (!nearOne || !darker) {
        return ::testing::AssertionFailure() << describe(x, y, got, under) << ", not a shadow";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::uint32_t blueMerged(std::uint32_t desktop) { return desktop | 0x0000FF; }

class WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("TORVANE_TEST_WM");
    const auto named = [&](const WindowManagerCase& c) {
      return name && c.name == std::string(name);
    };
    const auto* found = std::find_if(std::begin(kWindowManagers), std::end(kWindowManagers), named);
    ASSERT_NE(found, std::end(kWindowManagers))
        << "run under scripts/with-display.sh --wm NAME (TORVANE_TEST_WM is "
        << (name ? name : "unset") << ")";
    wm_ = *found;
    Display* d = x_.display();
    const bool composited = XGetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False)) != None;
    ASSERT_EQ(composited, wm_.composites) << wm_.name << " composites or not as the table says";
    // Hidden behind the picture once it is full-screen.
    panels_ = x_.panels();
    if (wm_.coversTheRoot) x_.useDesktopWindow();
  }

  // Shows `desktop` and waits until the screen does, outside the panels.
  void showDesktop(const Pixels& desktop) {
    x_.setDesktop(desktop);
    std::vector<Area> panels;
    for (const WindowInfo& panel : panels_) panels.push_back(areaOf(panel));
    ::testing::AssertionResult shown = ::testing::AssertionFailure();
    waitUntil(
        [&] {
          shown = showsTheDesktopAround(x_.grabScreen(), desktop, {}, 0, panels);
          return static_cast<bool>(shown);
        },
        10s);
    ASSERT_TRUE(shown) << "the desktop does not show";
  }

  // The program started over `desktop`, its picture and palette shown.
  std::unique_ptr<X11PaletteDriver> start(const Pixels& desktop) {
    return std::make_unique<X11PaletteDriver>(x_, kSilent, TORVANE_BINARY, &desktop,
                                              Surroundings{wm_.shadowBand, panels_});
  }
  std::unique_ptr<X11PaletteDriver> start() {
    const Pixels desktop = makePattern(x_.screenWidth(), x_.screenHeight(), 7);
    showDesktop(desktop);
    return start(desktop);
  }

  ::testing::AssertionResult showsTheDesktop(X11PaletteDriver& driver,
                                             const std::vector<Area>& others = {}) {
    std::vector<Area> windows{areaOf(driver.palette())};
    windows.insert(windows.end(), others.begin(), others.end());
    std::vector<Area> panels;
    for (const WindowInfo& panel : panels_) panels.push_back(areaOf(panel));
    const auto check = [&] {
      return showsTheDesktopAround(x_.grabScreen(), driver.desktop(), windows, wm_.shadowBand,
                                   panels);
    };
    waitUntil([&] { return static_cast<bool>(check()); }, 5s);
    return check();
  }

  XSession x_;
  WindowManagerCase wm_{};
  std::vector<WindowInfo> panels_;
};

TEST_F(WindowManager, ThePictureIsTheFrozenDesktopAroundThePalette) {
  const auto driver = start();
  EXPECT_TRUE(showsTheDesktop(*driver));
  x_.setDesktop(makePattern(x_.screenWidth(), x_.screenHeight(), 11));
  XSession::pause(300ms);
  EXPECT_TRUE(showsTheDesktop(*driver)) << "the real desktop shows through";
}

TEST_F(WindowManager, APaletteClickChoosesTheToolThatTheStrokeDraws) {
  const auto driver = start();
  driver->selectTool(Highlighter);
  const std::vector<Point> path{{60, 220}, {180, 220}, {240, 250}, {300, 280}};
  x_.drag(path);
  const auto stroke = [&] {
    return strokeFollowsPath(x_.grabScreen(), driver->desktop(), path, 5, blueMerged);
  };
  waitUntil([&] { return static_cast<bool>(stroke()); }, 3s);
  EXPECT_TRUE(stroke());
}

TEST_F(WindowManager, TheExitBoxShowsWholeAboveThePictureAndEndsTheProgram) {
  const auto driver = start();
  driver->showPage(2);
  const WindowInfo palette = driver->palette();
  const Pixels paletteShown = x_.grabArea(palette.x, palette.y, palette.width, palette.height);
  driver->clickToolbarButton(2, palette_layout::kExitButton);
  const auto box = x_.waitForWindow(
      driver->process().pid(), [](const WindowInfo& w) { return w.title == "退出"; }, 10s);
  ASSERT_TRUE(box) << "no exit box";
  EXPECT_TRUE(waitUntil([&] { return x_.shownWhole(box->id); }, 3s)) << "the box is covered";
  // What the compositor shows, which may stack differently from the X server: where the box
  // overlaps the palette, the palette's own pixels must not show.
  const auto paletteShowsOverTheBox = [&] {
    const Pixels screen = x_.grabScreen();
    int overlap = 0, palettePixels = 0;
    for (int y = std::max(box->y, palette.y);
         y < std::min(box->y + box->height, palette.y + palette.height); ++y) {
      for (int px = std::max(box->x, palette.x);
           px < std::min(box->x + box->width, palette.x + palette.width); ++px) {
        ++overlap;
        palettePixels += screen.at(px, y) == paletteShown.at(px - palette.x, y - palette.y);
      }
    }
    return overlap > 0 && palettePixels > overlap / 2;
  };
  EXPECT_TRUE(waitUntil([&] { return !paletteShowsOverTheBox(); }, 3s))
      << "the palette shows over the box";
  // Away from the box and its shadow the palette still shows, not the picture under it (a
  // compositor may have changed its opacity as the focus moved to the box).
  const Area nearTheBox = areaOf(x_.frameOf(box->id)).grownBy(wm_.shadowBand + 1);
  const auto paletteShowsAwayFromTheBox = [&]() -> ::testing::AssertionResult {
    const Pixels screen = x_.grabScreen();
    int away = 0, shown = 0;
    for (int y = palette.y; y < palette.y + palette.height; ++y) {
      for (int px = palette.x; px < palette.x + palette.width; ++px) {
        if (nearTheBox.contains(px, y)) continue;
        ++away;
        shown += screen.at(px, y) != driver->desktop().at(px, y);
      }
    }
    if (away > 0 && shown * 10 >= away * 9) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "of " << away << " pixels away from the box, " << away - shown << " show the picture";
  };
  waitUntil([&] { return static_cast<bool>(paletteShowsAwayFromTheBox()); }, 3s);
  EXPECT_TRUE(paletteShowsAwayFromTheBox()) << "the palette is gone around the box";
  EXPECT_TRUE(showsTheDesktop(*driver, {areaOf(x_.frameOf(box->id))}));
  ASSERT_TRUE(waitUntil([&] { return x_.activeWindow() == box->id; }, 3s)) << "not focused";
  x_.pressKey("Return");
  const auto exitCode = driver->process().waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the exit box's yes";
  EXPECT_EQ(*exitCode, 0);
}

// A launcher's window that closes just before the program starts: a compositor may still fade
// or animate it away when the program reads the screen.
TEST_F(WindowManager, AWindowClosingAtTheStartIsNeverInThePicture) {
  constexpr std::uint32_t kRed = 0xFF0000;
  const Pixels desktop = makePattern(x_.screenWidth(), x_.screenHeight(), 5);
  ASSERT_NO_FATAL_FAILURE(showDesktop(desktop));
  SolidWindow launcher(x_, kRed, "launcher");
  std::uint32_t middle = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        launcher.paint();
        const auto [mx, my] = launcher.middle();
        middle = x_.grabArea(mx, my, 1, 1).at(0, 0);
        return middle == kRed;
      },
      5s))
      << "the launcher's window never showed: its middle is " << hex(middle);
  launcher.unmap();
  XSession::pause(10ms);
  std::unique_ptr<X11PaletteDriver> driver;
  try {
    driver = start(desktop);
  } catch (const std::exception& e) {
    const Pixels screen = x_.grabScreen();
    FAIL() << e.what() << "; " << std::count(screen.data.begin(), screen.data.end(), kRed)
           << " red pixels: the closing window is in the picture";
  }
  EXPECT_TRUE(showsTheDesktop(*driver));
}

// Picking another window and then the picture again, as from a task bar: the picture comes back
// as it was, never tiled, moved or scaled once it is active again, with the palette above it.
TEST_F(WindowManager, ThePictureComesBackWholeAfterAnotherWindowWasActive) {
  const auto driver = start();
  const Window picture = driver->overlay().id;
  SolidWindow other(x_, 0x00FF00, "other");
  ASSERT_TRUE(waitUntil([&] { return x_.inTaskbarList(other.id()); }, 5s)) << "not managed";

  Display* d = x_.display();
  // Where the picture showed other than on the whole screen while it was watched.
  const auto misplacements = [&](std::chrono::milliseconds duration) {
    std::vector<std::string> misplaced;
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
      XWindowAttributes a;
      int x = 0, y = 0;
      Window child;
      if (!XGetWindowAttributes(d, picture, &a) ||
          !XTranslateCoordinates(d, picture, DefaultRootWindow(d), 0, 0, &x, &y, &child)) {
        return std::vector<std::string>{"gone"};
      }
      if (a.map_state == IsViewable &&
          (x != 0 || y != 0 || a.width != x_.screenWidth() || a.height != x_.screenHeight())) {
        misplaced.push_back(std::to_string(a.width) + "x" + std::to_string(a.height) + "+" +
                            std::to_string(x) + "+" + std::to_string(y));
      }
      XSession::pause(5ms);
    }
    return misplaced;
  };
  const auto listed = [](const std::vector<std::string>& misplaced) {
    return misplaced.empty()
               ? std::string()
               : misplaced.front() + " and " + std::to_string(misplaced.size() - 1) + " more times";
  };

  x_.activate(other.id());
  const std::vector<std::string> whileOtherActive = misplacements(1500ms);
  if (wm_.keepsFullScreenBehindOthers) {
    EXPECT_TRUE(whileOtherActive.empty())
        << "behind the other window the picture showed at " << listed(whileOtherActive);
  }
  x_.activate(picture);
  EXPECT_TRUE(waitUntil([&] { return x_.activeWindow() == picture; }, 3s))
      << "the picture is not active again";
  const std::vector<std::string> onceActive = misplacements(500ms);
  EXPECT_TRUE(onceActive.empty()) << "active again, the picture showed at " << listed(onceActive);
  EXPECT_TRUE(showsTheDesktop(*driver));
  const WindowInfo palette = driver->palette();
  EXPECT_EQ(x_.topmostAt(palette.x + 4, palette.y + 4), palette.id) << "the palette is buried";
}

}  // namespace
}  // namespace torvane::e2e
