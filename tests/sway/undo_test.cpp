/*
 * Runs the shared undo and redo cases against a live sway session, with the palette driven through
 * SwayPaletteDriver.
 */
#include <gtest/gtest.h>

#include "harness/undo_cases.h"
#include "sway/sway_palette_driver.h"

namespace torvane::e2e {
namespace {

TEST(WaylandUndo, EachGestureIsUndoneAndRedoneWithTheKeys) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  // The callback tells the shared case how to fill in the dialog named here with the text a
  // gesture needs.
  expectEachGestureUndoneAndRedone(session, driver, [&](const std::string& text) {
    answerDialog(session, driver, "输入文本", text);
  });
}

TEST(WaylandUndo, ANewGestureDropsWhatCouldBeRedone) {
  SwaySession session;
  SwayPaletteDriver driver(session);
  expectRedoDroppedByANewGesture(session, driver);
}

}  // namespace
}  // namespace torvane::e2e
