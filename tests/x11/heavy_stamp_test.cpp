#include <gtest/gtest.h>

#include "harness/heavy_stamp_case.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

TEST(HeavyStamp, ATabClickRightAfterTheStampTakesEffect) {
  XSession x;
  X11PaletteDriver driver(x, {{"SDL_AUDIODRIVER", "dummy"}});
  const pid_t pid = driver.process().pid();
  expectHeavyStampCostsOnlyWhatShows(
      x, driver, pid, driver.desktop(),
      {[&](int px, int py) { x.rightClick(px, py); },
       [&](const std::string& path) {
         const auto box = x.waitForWindow(
             pid, [](const WindowInfo& w) { return w.title == "选择图片文件"; }, 5s);
         ASSERT_TRUE(box) << "no file dialog";
         ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == box->id; }, 2s));
         x.typeText(path);
         x.pressKey("Return");
         ASSERT_TRUE(waitUntil(
             [&] {
               const auto open = x.windowsOf(pid);
               return std::none_of(open.begin(), open.end(),
                                   [&](const WindowInfo& w) { return w.id == box->id; });
             },
             5s));
       }});
}

}  // namespace
}  // namespace torvane::e2e
