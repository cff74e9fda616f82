/*
 * Tests text drawing through a CanvasSurface whose host hands line height and line drawing to the
 * real text routines, and tests the point-size to pixel-height conversion. Each fixture test
 * starts from a white 300 x 200 canvas. It measures the result by the bounding box of every
 * non-white pixel, so the checks are about position, spacing, colour and size rather than exact
 * glyph shapes.
 */
#include "text/text_painter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "canvas/canvas_surface.h"

namespace torvane {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The application is built on the first call and kept for the whole process, because text
// rendering needs a QGuiApplication; argc and argv are static because Qt keeps referring to them
// while the application lives.
QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "text_painter_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

// The canvas with the real text drawing behind it.
class TextHost : public CanvasHost {
 public:
  // Keeps the last reported change so a test can check that the reported rectangle covers the ink.
  void imageChanged(const Rect& area) override { changed = area; }
  void cursorChanged(const CursorImage*) override {}
  int textLineHeight(const FontSpec* font) override { return torvane::textLineHeight(font); }
  Rect drawTextLine(RasterImage& image, int x, int y, std::string_view line, const FontSpec* font,
                    Colour colour) override {
    return torvane::drawTextLine(image, x, y, line, font, colour);
  }
  Rect changed;
};

struct Ink {
  // The box starts inverted, with left and top larger than any coordinate and right and bottom at
  // -1, so the first inked pixel sets all four; right stays -1 when nothing was drawn.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Grows the box over every pixel that is not exactly white, so anti-aliased edges count as ink.
Ink inkOf(const RasterImage& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == kWhite) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class WriteText : public ::testing::Test {
 protected:
  // Members are built in declaration order, so host exists before canvas takes it. An empty
  // background view with a white background colour gives a blank canvas, which the test at the
  // empty string relies on.
  WriteText() : canvas(host) {
    application();
    canvas.resize(300, 200);
    canvas.setBackgroundColour(0xFFFFFF);
    canvas.setBackground(ByteView{});
  }
  TextHost host;
  CanvasSurface canvas;
};

TEST(CharacterHeight, FollowsPointsAndScreenDpi) {
  // 9 pt at 96 dpi is 9 * 96 / 72 = 12 pixels; doubling either the size or the dpi doubles the
  // height, and 0 pt gives 0.
  EXPECT_EQ(characterHeightPixels(9, 96), 12);
  EXPECT_EQ(characterHeightPixels(12, 96), 16);
  EXPECT_EQ(characterHeightPixels(9, 192), 24);
  EXPECT_EQ(characterHeightPixels(0, 96), 0);
}

TEST_F(WriteText, LinesBreakAtCrLfAndStartAtTheSameX) {
  FontSpec font;
  font.size = 9;
  canvas.setFont(font);
  canvas.writeText(40, 30, "W\r\nW");
  const Ink two = inkOf(canvas.image());
  ASSERT_GE(two.right, 0) << "nothing drawn";
  EXPECT_GE(two.left, 40);
  EXPECT_GE(two.top, 30);
  const int lineHeight = textLineHeight(&font);
  EXPECT_GE(two.bottom - two.top, lineHeight) << "the second line is below the first";
  // Each line holds one W, so the box stays about one glyph wide only if the second line starts at
  // the same x as the first.
  EXPECT_LT(two.right - two.left, 20) << "both lines start at the same x";
  EXPECT_LE(host.changed.x, two.left);
  EXPECT_GE(host.changed.x + host.changed.width, two.right + 1);

  // Clears the canvas again so that the empty string can be checked to draw nothing.
  canvas.setBackground(ByteView{});
  canvas.writeText(40, 30, "");
  EXPECT_EQ(inkOf(canvas.image()).right, -1);
}

TEST_F(WriteText, GlyphsUseTheTextColourAndLeaveTheBackground) {
  canvas.setTextColour(rgb(255, 0, 0));
  canvas.writeText(10, 10, "\xD6\xD0");  // 中, GBK
  // Anti-aliased red over white: red stays full, green and blue fall together.
  int ink = 0, strong = 0;
  for (const std::uint32_t p : canvas.image().pixels) {
    if (p == kWhite) continue;
    ++ink;
    // Every inked pixel keeps a red channel of 0xFF, and green equals blue, because blending red
    // over white lowers both by the same amount.
    EXPECT_EQ(p >> 16 & 0xFF, 0xFFu);
    EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF);
    // Counts pixels more than half covered, showing the glyph is more than faint edges.
    strong += (p & 0xFF) < 128;
  }
  EXPECT_GT(ink, 10);
  EXPECT_GT(strong, 5);
  // (0, 0) lies above and to the left of the text origin at (10, 10), so it must stay background.
  EXPECT_EQ(canvas.image().at(0, 0), kWhite);
}

TEST_F(WriteText, CharactersOfSizeNineAreTwelvePixelsHighAtNinetySixDpi) {
  FontSpec font;
  font.size = 9;
  font.name = "\xCB\xCE\xCC\xE5";  // 宋体
  canvas.setFont(font);
  canvas.writeText(10, 10, "\xD6\xD0");  // 中: a full-height CJK character
  const Ink ink = inkOf(canvas.image());
  ASSERT_GE(ink.right, 0);
  // The ink of a full-height glyph must fit inside the 12-pixel character height, yet be at least
  // 9 pixels tall.
  EXPECT_LE(ink.bottom - ink.top + 1, 12);
  EXPECT_GE(ink.bottom - ink.top + 1, 9);
}

}  // namespace
}  // namespace torvane
