#include "tools/tool_catalogue.h"

#include <gtest/gtest.h>

#include <climits>

#include "assets/toolbar_image.h"
#include "formats/cursor_file.h"
#include "formats/wav_file.h"

namespace torvane {
namespace {

TEST(ToolCatalogue, FindToolGivesEachToolItsRowAndNothingForOtherValues) {
  const int count = static_cast<int>(allTools().size());
  for (int id = 0; id < count; ++id) {
    const Tool* tool = findTool(id);
    ASSERT_NE(tool, nullptr) << id;
    EXPECT_EQ(tool, &allTools()[id]);
    EXPECT_EQ(tool->id, id);
  }
  for (int id : {-1, count, INT_MIN, INT_MAX}) EXPECT_EQ(findTool(id), nullptr) << id;
}

// What the gesture handlers rely on. Checked here rather than by the compiler: under the
// sanitizers an asset's address is no constant that may be compared with null.
TEST(ToolCatalogue, EveryRowHoldsWhatItsGesturesNeed) {
  for (const Tool& tool : allTools()) {
    SCOPED_TRACE(tool.id);
    EXPECT_NE(tool.name, nullptr);
    EXPECT_NE(tool.toolbarImage, nullptr);
    EXPECT_NE(tool.cursor, nullptr);
    EXPECT_EQ(tool.effectPeriodMs > 0, tool.tick != nullptr) << "a timer needs a tick";
    EXPECT_EQ(tool.pen.has_value(), tool.move != nullptr) << "a pen draws on moves";
    if (tool.soundLoops) {
      EXPECT_NE(tool.sound, nullptr);
    }
  }
}

// A row that points at the wrong kind of asset (a toolbar image for a cursor, a picture for a
// sound) compiles; the decoders tell.
TEST(ToolCatalogue, EveryToolPointsAtACursorAToolbarImageAndASoundThatDecode) {
  for (const Tool& tool : allTools()) {
    SCOPED_TRACE(tool.name);
    EXPECT_TRUE(parseCursorFile(*tool.cursor));
    if (tool.pressedCursor) {
      EXPECT_TRUE(parseCursorFile(*tool.pressedCursor));
    }
    const RasterImage image = toolbarImagePixels(*tool.toolbarImage);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    if (tool.sound) {
      EXPECT_TRUE(parseWav(*tool.sound));
    }
  }
}

}  // namespace
}  // namespace torvane
