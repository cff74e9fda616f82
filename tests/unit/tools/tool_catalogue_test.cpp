#include "tools/tool_catalogue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "assets/assets.h"

namespace torvane {
namespace {

using M = MixMode;
using P = PalettePage;

// One row per tool as the program's description lists it: name, tab, toolbar image, cursor when
// current and after a release, cursor while pressed, sound and whether it loops, pen and effect
// period.
struct ToolRow {
  ToolId id;
  std::string name;
  P page;
  const ByteView* toolbarImage;
  const ByteView* cursor;
  const ByteView* pressedCursor;
  const ByteView* sound;
  bool soundLoops;
  std::optional<Pen> pen;
  int effectPeriodMs;
};

const ToolRow kRows[] = {
    {Bucket, "水桶", P::Other, &kToolbarBucket, &kCursorBucket, &kCursorBucketDown, &kSoundWash,
     false, std::nullopt, 0},
    {Brush, "刷子", P::Graffiti, &kToolbarBrush, &kCursorBrush, &kCursorBrushDown, nullptr, false,
     Pen{15, 0, M::CopyPen}, 0},
    {Pencil, "铅笔", P::Graffiti, &kToolbarPencil, &kCursorPencil, &kCursorPencilDown, nullptr,
     false, Pen{1, 0, M::CopyPen}, 0},
    {TextPen, "文字钢笔", P::Graffiti, &kToolbarTextPen, &kCursorTextPen, nullptr, nullptr, false,
     std::nullopt, 0},
    {Stamp, "印章", P::Graffiti, &kToolbarStamp, &kCursorStamp, &kCursorStampDown, &kSoundStamp,
     false, std::nullopt, 0},
    {Ak47, "AK47", P::Wreck, &kToolbarAk47, &kCursorAk47, &kCursorAk47Down, &kSoundShot, false,
     std::nullopt, 70},
    {Laser, "激光", P::Wreck, &kToolbarLaser, &kCursorLaser, &kCursorLaserDown, &kSoundLaser, false,
     std::nullopt, 0},
    {Highlighter, "荧光笔", P::Graffiti, &kToolbarHighlighter, &kCursorHighlighter,
     &kCursorHighlighterDown, nullptr, false, Pen{5, 0xFF0000, M::MergePen}, 0},
    {PaintCan, "油漆桶", P::Graffiti, &kToolbarPaintCan, &kCursorPaintCan, &kCursorPaintCanDown,
     nullptr, false, Pen{80, 0, M::CopyPen}, 0},
    {Flame, "火焰", P::Wreck, &kToolbarFlame, &kCursorFlame, &kCursorFlameDown, &kSoundFlame, true,
     std::nullopt, 100},
};

TEST(ToolCatalogue, EveryToolHasItsNameImagesCursorsSoundPenAndPeriod) {
  ASSERT_EQ(allTools().size(), std::size(kRows));
  for (const ToolRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const Tool* tool = findTool(row.id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool, &allTools()[row.id]);
    EXPECT_EQ(tool->id, row.id);
    EXPECT_EQ(tool->name, row.name);
    EXPECT_EQ(tool->page, row.page);
    EXPECT_EQ(tool->toolbarImage, row.toolbarImage);
    EXPECT_EQ(tool->cursor, row.cursor);
    EXPECT_EQ(tool->pressedCursor, row.pressedCursor);
    EXPECT_EQ(tool->sound, row.sound);
    EXPECT_EQ(tool->soundLoops, row.soundLoops);
    EXPECT_EQ(tool->pen, row.pen);
    EXPECT_EQ(tool->effectPeriodMs, row.effectPeriodMs);
    // A tool that sprays while held needs a tick; one that draws lines needs a move.
    EXPECT_EQ(tool->tick != nullptr, row.effectPeriodMs > 0);
    EXPECT_EQ(tool->move != nullptr, row.pen.has_value());
  }
  for (int id : {-1, 10, INT_MIN, INT_MAX}) EXPECT_EQ(findTool(id), nullptr) << id;
}

TEST(ToolCatalogue, EachTabOffersItsToolsInButtonOrder) {
  struct Case {
    P page;
    std::vector<ToolId> tools;
  };
  const Case cases[] = {
      {P::Graffiti, {Pencil, Brush, PaintCan, Highlighter, TextPen, Stamp}},
      {P::Wreck, {Ak47, Flame, Laser}},
      {P::Other, {Bucket}},
  };
  for (const Case& c : cases) {
    const std::span<const ToolId> tools = toolsOnPage(c.page);
    EXPECT_EQ(std::vector<ToolId>(tools.begin(), tools.end()), c.tools);
    for (const ToolId id : tools) EXPECT_EQ(findTool(id)->page, c.page) << id;
  }
}

}  // namespace
}  // namespace torvane
