/*
 * Runs the harness's shared undo and redo scenarios against the X11 driver, with the program's
 * sound sent to a dummy driver.
 */
#include <gtest/gtest.h>

#include "harness/undo_cases.h"
#include "x11/palette_boxes.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

TEST(Undo, EachGestureIsUndoneAndRedoneWithTheKeys) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  expectEachGestureUndoneAndRedone(x, driver, [&](const std::string& text) {
    // Answers the program's text dialog, found by its pid and title.
    answerDialog(x, driver.process().pid(), "输入文本", text);
  });
}

TEST(Undo, ANewGestureDropsWhatCouldBeRedone) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  expectRedoDroppedByANewGesture(x, driver);
}

}  // namespace
}  // namespace torvane::e2e
