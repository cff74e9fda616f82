#include <gtest/gtest.h>

#include "harness/undo_cases.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

TEST(Undo, EachGestureIsUndoneAndRedoneWithTheKeys) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  expectEachGestureUndoneAndRedone(x, driver, [&](const std::string& text) {
    const auto box = x.waitForWindow(
        driver.process().pid(), [](const WindowInfo& w) { return w.title == "输入文本"; }, 5s);
    ASSERT_TRUE(box) << "no input box";
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == box->id; }, 2s));
    x.typeText(text);
    x.pressKey("Return");
  });
}

TEST(Undo, ANewGestureDropsWhatCouldBeRedone) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  expectRedoDroppedByANewGesture(x, driver);
}

}  // namespace
}  // namespace torvane::e2e
