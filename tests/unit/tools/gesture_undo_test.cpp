#include <gtest/gtest.h>

#include "tools/tool_catalogue.h"
#include "unit/tools/gesture_fixture.h"

namespace torvane {
namespace {

using namespace test;
using GestureUndo = GestureFixture;

// Each tool's press-to-release, with a move and two effect ticks between, is undone and redone as
// one; undo and redo ask nothing of the sound and leave the cursor and the pen as they were.
TEST_F(GestureUndo, EachToolsGestureIsUndoneAndRedoneAsOne) {
  for (const Tool& tool : allTools()) {
    SCOPED_TRACE(tool.name);
    // Green under the gesture, where every tool shows.
    select(PaintCan);
    canvas.setPenColour(rgb(0, 200, 0));
    handlers.leftPress(10, 10);
    handlers.mouseMove(390, 290);
    handlers.leftRelease(390, 290);
    const RasterImage before = canvas.image();

    select(tool.id);
    dialogs.texts = {std::string("ab\r\ncd")};
    handlers.leftPress(150, 120);
    handlers.mouseMove(220, 170);
    pointer = {160, 130};
    handlers.effectTick();
    pointer = {230, 160};
    handlers.effectTick();
    handlers.leftRelease(220, 170);
    const RasterImage after = canvas.image();
    ASSERT_NE(after.pixels, before.pixels);

    const std::optional<CursorImage> cursor = host.cursor();
    const std::size_t soundRequests = sound.requests.size();
    ASSERT_TRUE(canvas.undo());
    EXPECT_EQ(canvas.image().pixels, before.pixels);
    ASSERT_TRUE(canvas.redo());
    EXPECT_EQ(canvas.image().pixels, after.pixels);
    EXPECT_EQ(sound.requests.size(), soundRequests);
    ASSERT_EQ(host.cursor().has_value(), cursor.has_value());
    if (cursor) {
      EXPECT_EQ(host.cursor()->argb, cursor->argb);
    }

    // Back to white for the next tool.
    canvas.setBackground(frozenScreen);
  }
}

TEST_F(GestureUndo, NothingIsUndoneWhileTheButtonIsHeld) {
  select(Brush);
  handlers.leftPress(10, 10);
  handlers.mouseMove(100, 100);
  handlers.leftRelease(100, 100);
  handlers.leftPress(10, 100);
  handlers.mouseMove(100, 10);
  const RasterImage held = canvas.image();
  EXPECT_FALSE(canvas.undo());
  EXPECT_EQ(canvas.image().pixels, held.pixels);
  handlers.mouseMove(200, 10);
  handlers.leftRelease(200, 10);
  // The first undo takes the whole second stroke, the part drawn after the refused undo as well.
  ASSERT_TRUE(canvas.undo());
  ASSERT_TRUE(canvas.undo());
  EXPECT_EQ(changedPixels(), 0);
}

}  // namespace
}  // namespace torvane
