#include <gtest/gtest.h>

#include "harness/heavy_stamp_case.h"
#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

TEST(WaylandHeavyStamp, ATabClickRightAfterTheStampTakesEffect) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  const pid_t pid = driver.process().pid();
  expectHeavyStampCostsOnlyWhatShows(
      session, driver, pid, driver.desktop(),
      {[&](int x, int y) { session.rightClick(x, y); },
       [&](const std::string& path) {
         ASSERT_TRUE(focusedWindowTitled(session, driver, "选择图片文件"));
         session.typeText(path);
         session.pressKey("Return");
         ASSERT_TRUE(waitUntil(
             [&] {
               const auto open = session.windowsOf(pid);
               return std::none_of(open.begin(), open.end(),
                                   [](const SwayWindow& w) { return w.title == "选择图片文件"; });
             },
             5s));
       }});
}

}  // namespace
}  // namespace torvane::e2e
