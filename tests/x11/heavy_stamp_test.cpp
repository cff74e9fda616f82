/*
 * Runs the shared heavy-stamp check on the X11 palette, with SDL's audio driver set to dummy.
 */
#include <gtest/gtest.h>

#include "harness/heavy_stamp_case.h"
#include "x11/palette_boxes.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

TEST(HeavyStamp, ATabClickRightAfterTheStampTakesEffect) {
  XSession x;
  X11PaletteDriver driver(x, {{"SDL_AUDIODRIVER", "dummy"}});
  const pid_t pid = driver.process().pid();
  // Callbacks given to the check: a right-click at a point, and a typed path answering the image
  // file dialog.
  expectHeavyStampCostsOnlyWhatShows(
      x, driver, pid, driver.desktop(),
      {[&](int px, int py) { x.rightClick(px, py); },
       [&](const std::string& path) { answerDialog(x, pid, "选择图片文件", path); }});
}

}  // namespace
}  // namespace torvane::e2e
