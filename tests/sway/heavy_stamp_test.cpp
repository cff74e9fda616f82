/*
 * Runs the shared heavy-stamp check under sway: it supplies the program's process id, its desktop
 * picture, a right-click through the session, and a way to answer the file dialog with that title.
 */
#include <gtest/gtest.h>

#include "harness/heavy_stamp_case.h"
#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

TEST(WaylandHeavyStamp, ATabClickRightAfterTheStampTakesEffect) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  const pid_t pid = driver.process().pid();
  expectHeavyStampCostsOnlyWhatShows(
      session, driver, pid, driver.desktop(),
      {[&](int x, int y) { session.rightClick(x, y); },
       [&](const std::string& path) { typeFileName(session, driver, "选择图片文件", path); }});
}

}  // namespace
}  // namespace torvane::e2e
