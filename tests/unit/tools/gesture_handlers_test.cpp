/*
 * Drives GestureHandlers with presses, moves, releases and effect ticks on the fixture's white
 * canvas. It checks the cursors shown, the effect timer period, dialog prompts, the text lines
 * handed to the host, and the pixels each tool leaves. Stamp tests write real BMP files to
 * temporary paths so the picture dialog can return them.
 */
#include "tools/gesture_handlers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "assets/assets.h"
#include "formats/bmp_file.h"
#include "tools/tool_catalogue.h"
#include "unit/tools/gesture_fixture.h"

namespace torvane {
namespace {

using namespace test;
using Gestures = GestureFixture;

// A press shows the tool's pressed cursor when it has one, otherwise its normal cursor, and sets
// the timer to the tool's period; the release restores the normal cursor and stops the timer at
// period 0.
TEST_F(Gestures, EachToolShowsItsCursorsAndDrivesTheEffectTimer) {
  for (const Tool& tool : allTools()) {
    SCOPED_TRACE(tool.name);
    select(tool.id);
    handlers.leftPress(50, 60);
    EXPECT_TRUE(handlers.state().buttonDown);
    EXPECT_EQ(handlers.state().lastX, 50);
    EXPECT_EQ(handlers.state().lastY, 60);
    EXPECT_TRUE(cursorIs(tool.pressedCursor ? *tool.pressedCursor : *tool.cursor));
    EXPECT_EQ(timer.period(), tool.effectPeriodMs);
    handlers.leftRelease(55, 65);
    EXPECT_FALSE(handlers.state().buttonDown);
    EXPECT_TRUE(cursorIs(*tool.cursor));
    EXPECT_EQ(timer.period(), 0);
  }
}

TEST_F(Gestures, SelectingAToolShowsItsCursorAndOnlyAValueThatIsNoToolChangesNothing) {
  for (const Tool& tool : allTools()) {
    SCOPED_TRACE(tool.name);
    select(tool.id);
    EXPECT_TRUE(cursorIs(*tool.cursor));
  }
  select(Brush);
  // -1 and 10 lie just outside the tool ids, so the brush cursor must stay.
  for (int value : {-1, 10}) {
    select(value);
    EXPECT_TRUE(cursorIs(kCursorBrush)) << value;
  }
}

TEST_F(Gestures, TextPenPressKeepsItsCursorAndWritesTheTypedTextAtThePressPoint) {
  select(TextPen);
  handlers.leftPress(30, 40);
  EXPECT_TRUE(cursorIs(kCursorTextPen));
  // The answer is queued after the press, because the input box is asked on the release.
  dialogs.texts = {std::string("ab\r\ncd")};
  handlers.leftRelease(90, 90);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0], "输入文本|输入要涂鸦的文本");
  ASSERT_EQ(host.lines.size(), 2u);
  EXPECT_EQ(host.lines[0], std::make_tuple(30, 40, std::string("ab")));
  // The second line starts 12 pixels lower at the press x; the release point (90, 90) plays no
  // part.
  EXPECT_EQ(host.lines[1], std::make_tuple(30, 52, std::string("cd")));

  // A nullopt answer acts as Cancel, so no further line is drawn.
  dialogs.texts = {std::nullopt};  // Cancel
  handlers.leftPress(100, 100);
  handlers.leftRelease(100, 100);
  EXPECT_EQ(host.lines.size(), 2u);
}

TEST_F(Gestures, TextPenRightReleaseGivesTheTextTheChosenFontAndColour) {
  select(TextPen);
  FontChoice choice;
  choice.font.name = "\xCB\xCE\xCC\xE5";  // 宋体, GBK
  choice.font.size = 14;
  choice.font.bold = true;
  choice.font.underline = true;
  choice.colour = rgb(0, 128, 255);
  dialogs.fonts = {choice, std::nullopt};
  handlers.rightRelease(0, 0);
  handlers.rightRelease(0, 0);  // a cancelled dialog keeps the font and colour
  handlers.leftPress(20, 20);
  dialogs.texts = {std::string("a")};
  handlers.leftRelease(20, 20);
  ASSERT_TRUE(host.lastFont);
  EXPECT_EQ(*host.lastFont, choice.font);
  EXPECT_EQ(host.lastColour, choice.colour);
}

TEST_F(Gestures, FreehandStrokeFollowsMovesInsideTheCanvasAndEndsAtTheReleasePoint) {
  select(Pencil);
  handlers.leftPress(10, 10);
  handlers.mouseMove(20, 10);
  EXPECT_EQ(handlers.state().lastX, 20);
  // kWidth and kHeight are one past the last column and the last row.
  handlers.mouseMove(kWidth, 10);  // outside the canvas: ignored, the last point stays
  handlers.mouseMove(20, kHeight);
  EXPECT_EQ(handlers.state().lastX, 20);
  EXPECT_EQ(handlers.state().lastY, 10);
  handlers.leftRelease(kWidth + 50, 10);  // no bounds test: the line runs to the edge
  // Press, move and release all lie on row 10, so the stroke is one run from x = 10 to the right
  // edge: 390 pixels, and nothing else changes.
  for (int x = 10; x < kWidth; ++x) ASSERT_EQ(px(x, 10), kBlack) << x;
  EXPECT_EQ(handlers.state().lastX, 20);  // the release does not update the last point
  EXPECT_EQ(changedPixels(), kWidth - 10);
}

TEST_F(Gestures, MovesWithoutAPressOrWithOtherToolsDrawNothing) {
  select(Brush);
  handlers.mouseMove(50, 50);
  // With the button held, a Stamp move neither draws nor updates the last point.
  select(Stamp);
  handlers.leftPress(10, 10);
  handlers.mouseMove(60, 60);
  EXPECT_EQ(handlers.state().lastX, 10);
  EXPECT_EQ(changedPixels(), 0);
}

TEST_F(Gestures, RightReleaseMidStrokeRecoloursTheRestOfTheStroke) {
  select(Brush);
  handlers.leftPress(20, 100);
  handlers.mouseMove(60, 100);
  // Only the part drawn after the right release, from x = 60 on, takes a different colour, and
  // that colour is uniform.
  handlers.rightRelease(0, 0);
  handlers.mouseMove(120, 100);
  handlers.leftRelease(120, 100);
  EXPECT_EQ(px(40, 100), kBlack);
  EXPECT_NE(px(100, 100), kBlack);
  EXPECT_EQ(px(100, 100), px(110, 100));
  select(Brush);  // re-applying the tool restores its own colour
  handlers.leftPress(20, 200);
  handlers.leftRelease(60, 200);
  EXPECT_EQ(px(40, 200), kBlack);
}

TEST_F(Gestures, HighlighterMergesBlueIntoThePicture) {
  frozenScreen =
      std::make_shared<const Bytes>(encodeBmp(RasterImage(kWidth, kHeight, 0xFF123456u)));
  canvas.setBackground(frozenScreen);
  select(Highlighter);
  handlers.leftPress(10, 10);
  handlers.leftRelease(100, 10);
  // Blue is set to full while red and green are kept: 0xFF123456 becomes 0xFF1234FF.
  EXPECT_EQ(px(50, 10), 0xFF1234FFu);
}

class TempFile {
 public:
  // mkstemp fills in the Xs with a unique name and creates the file; the descriptor is closed at
  // once, and the bytes are written through ofstream by name.
  explicit TempFile(const Bytes& bytes) {
    char pattern[] = "/tmp/torvane-stamp-XXXXXX";
    close(mkstemp(pattern));
    path = pattern;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Deletes the file when the object goes out of scope.
  ~TempFile() { std::remove(path.c_str()); }
  std::string path;
};

TEST_F(Gestures, CustomStampIsDrawnOnceAtTheReleasePointAtItsOwnSizeThenDisarmed) {
  RasterImage picture(3, 2, 0xFFFF00FFu);  // magenta is copied too: no transparent colour
  const TempFile file(encodeBmp(picture));
  select(Stamp);
  dialogs.paths = {file.path};
  handlers.rightRelease(0, 0);
  // A right release with Stamp selected opens the picture dialog with this title and filter.
  EXPECT_EQ(dialogs.asked.back(), "选择图片文件|图片文件|*.jpg;*.bmp;*.gif");
  EXPECT_TRUE(handlers.state().customStampPending);

  select(Stamp);  // selecting Stamp again keeps the chosen picture armed
  handlers.leftPress(10, 10);
  handlers.leftRelease(100, 80);
  EXPECT_FALSE(handlers.state().customStampPending);
  // The picture's top-left corner lands on the release point, so its 3 x 2 pixels cover x 100 to
  // 102 and y 80 to 81, six pixels in all.
  EXPECT_EQ(px(100, 80), 0xFFFF00FFu);
  EXPECT_EQ(px(102, 81), 0xFFFF00FFu);
  EXPECT_EQ(changedPixels(), 6);

  handlers.leftPress(200, 150);  // disarmed: a random 50 × 50 stamp centred on the press point
  handlers.leftRelease(10, 10);
  // The random stamp goes to the press point, so the release point stays white.
  EXPECT_EQ(px(10, 10), kWhite);
  int inside = 0;
  for (int y = 125; y < 175; ++y) {
    for (int x = 175; x < 225; ++x) inside += px(x, y) != kWhite;
  }
  // Every new pixel lies inside the 50 x 50 square from (175, 125) to (224, 174).
  EXPECT_EQ(changedPixels(), 6 + inside);
  EXPECT_GT(inside, 100);
}

// The picture a user chose lives while it is the armed or the last-printed stamp.
TEST_F(Gestures, CustomStampPictureIsFreedOnceAnotherStampTakesItsPlace) {
  const TempFile first(encodeBmp(RasterImage(3, 2, 0xFFFF0000u)));
  const TempFile second(encodeBmp(RasterImage(2, 2, 0xFF00FF00u)));
  select(Stamp);
  dialogs.paths = {first.path, second.path};
  handlers.rightRelease(0, 0);
  const PictureId firstId = handlers.state().stampPicture;
  handlers.rightRelease(0, 0);  // the second choice replaces the first before it is printed
  const PictureId secondId = handlers.state().stampPicture;
  ASSERT_NE(firstId, 0);
  ASSERT_NE(secondId, firstId);
  // Drawing the replaced first picture changes nothing, so that id no longer draws.
  canvas.drawPicture(firstId, 300, 200);
  EXPECT_EQ(changedPixels(), 0);

  handlers.leftPress(100, 80);
  handlers.leftRelease(100, 80);
  // The 2 x 2 second picture is printed at the release point: 4 pixels.
  EXPECT_EQ(changedPixels(), 4);
  canvas.drawPicture(secondId, 300, 200);  // printed last: still there
  EXPECT_EQ(changedPixels(), 8);

  select(Stamp);  // disarmed: the no-entry stamp takes its place
  canvas.drawPicture(secondId, 350, 250);
  // Still 8 pixels, so the second picture no longer draws once it has been disarmed.
  EXPECT_EQ(changedPixels(), 8);
}

TEST_F(Gestures, CustomStampThatDoesNotDecodeIsArmedAndDrawsNothing) {
  // Bytes that form no picture file.
  const TempFile file(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  select(Stamp);
  dialogs.paths = {file.path};
  handlers.rightRelease(0, 0);
  EXPECT_TRUE(handlers.state().customStampPending);
  handlers.leftPress(50, 50);
  handlers.leftRelease(50, 50);
  // An undecodable pick still disarms on release, and draws nothing.
  EXPECT_FALSE(handlers.state().customStampPending);
  EXPECT_EQ(changedPixels(), 0);

  dialogs.paths = {std::nullopt};  // a cancelled dialog arms nothing
  handlers.rightRelease(0, 0);
  EXPECT_FALSE(handlers.state().customStampPending);
}

TEST_F(Gestures, LaserBurnsAHoleCentredOnThePressPointAndBucketWashesEverythingAway) {
  select(Laser);
  handlers.leftPress(200, 150);
  handlers.leftRelease(10, 10);
  EXPECT_EQ(px(200, 150), kBlack);  // the burnt-through centre
  EXPECT_EQ(px(140, 150), kWhite);  // beyond the 100 × 100 mark
  EXPECT_EQ(px(260, 150), kWhite);

  select(Bucket);
  // Bucket restores the whole canvas to the background, so no changed pixel remains.
  handlers.leftPress(5, 5);
  handlers.leftRelease(5, 5);
  EXPECT_EQ(changedPixels(), 0);
}

TEST_F(Gestures, EffectTickSpraysAroundThePointerNotThePressPoint) {
  select(Ak47);
  handlers.leftPress(10, 10);
  pointer = {300, 200};
  // Twenty ticks around the pointer at (300, 200); the press at (10, 10) plays no part.
  for (int i = 0; i < 20; ++i) handlers.effectTick();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (px(x, y) == kWhite) continue;
      // Every mark must lie within x 280 to 339 and y 180 to 239.
      ASSERT_GE(x, 300 - 20);
      ASSERT_LT(x, 300 + 20 + 20);
      ASSERT_GE(y, 200 - 20);
      ASSERT_LT(y, 200 + 20 + 20);
    }
  }
  EXPECT_GT(changedPixels(), 0);

  select(Flame);  // any other tool: soot centred on the pointer
  // Sets the white background again so only the flame's mark is counted.
  canvas.setBackground(frozenScreen);
  pointer = {100, 100};
  handlers.effectTick();
  // Soot centred on (100, 100) leaves x = 49 and x = 150 on that row white.
  EXPECT_EQ(px(49, 100), kWhite);
  EXPECT_EQ(px(150, 100), kWhite);
  EXPECT_GT(changedPixels(), 0);
}

TEST_F(Gestures, EffectTimerPeriodFollowsThePressesAndReleases) {
  select(Ak47);
  handlers.leftPress(1, 1);
  EXPECT_EQ(timer.period(), findTool(Ak47)->effectPeriodMs);
  select(Flame);
  handlers.leftPress(1, 1);
  EXPECT_EQ(timer.period(), findTool(Flame)->effectPeriodMs);
  select(Brush);  // other tools leave the timer alone
  handlers.leftPress(1, 1);
  handlers.leftRelease(1, 1);
  EXPECT_EQ(timer.period(), findTool(Flame)->effectPeriodMs);
  select(Ak47);
  // A release with Ak47 selected stops the timer, even though Flame started it.
  handlers.leftRelease(1, 1);
  EXPECT_EQ(timer.period(), 0);
}

}  // namespace
}  // namespace torvane
