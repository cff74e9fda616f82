#include <gtest/gtest.h>

#include "harness/undo_cases.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

TEST(Undo, EachGestureIsUndoneAndRedoneWithTheKeys) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  expectEachGestureUndoneAndRedone(x, driver);
}

TEST(Undo, ANewGestureDropsWhatCouldBeRedone) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  expectRedoDroppedByANewGesture(x, driver);
}

}  // namespace
}  // namespace torvane::e2e
