/*
 * Tests CanvasSurface through the fixture: pen strokes with width, colour and MixMode, the exact
 * area reported to the host after each change, background tiling, adopted images, resizing, BMP
 * export, cursor loading and text layout. Most tests call start first, so recorded changes hold
 * only their own drawing; some build the canvas by hand to control the background. Expected pixels
 * are worked from known colours, and changed areas are checked against differenceBounds of the
 * before and after images.
 */
#include "canvas/canvas_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "formats/bmp_file.h"
#include "unit/canvas/canvas_fixture.h"
#include "unit/formats/test_pictures.h"

namespace torvane {
namespace {

using test::CanvasSurfaceTest;
using test::differenceBounds;
using test::kBlack;
using test::kWhite;
using test::sameRect;

TEST_F(CanvasSurfaceTest, OnePixelLineColoursFromTheStartUpToButNotTheEnd) {
  start(40, 30);
  // The pen, never set here, draws one black pixel wide; x 10 to 19 change and the end point 20
  // does not, giving a 10 x 1 area.
  canvas.drawLine(10, 10, 20, 10);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(canvas.image().at(x, 10), x >= 10 && x < 20 ? kBlack : kWhite) << x;
  }
  EXPECT_EQ(differenceBounds(canvas.image(), RasterImage(40, 30, kWhite)).height, 1);
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_TRUE(sameRect(host.changes[0], {10, 10, 10, 1}));
}

TEST_F(CanvasSurfaceTest, HighlighterMergesBlueAndDrawingAgainChangesNothing) {
  start(60, 40, 0xFF563412);  // Colour 0x123456
  canvas.setPen(5, 0xFF0000, MixMode::MergePen);
  canvas.drawLine(10, 20, 50, 20);
  // Merge ORs the pen into the ground: 0x123456 | 0xFF0000 = 0xFF3456.
  EXPECT_EQ(colourFromPixel(canvas.image().at(30, 20)), 0xFF3456u);
  EXPECT_EQ(colourFromPixel(canvas.image().at(30, 25)), 0x123456u);
  const RasterImage once = canvas.image();
  // OR is idempotent, so an identical second stroke leaves every pixel as it was.
  canvas.drawLine(10, 20, 50, 20);
  EXPECT_EQ(canvas.image().pixels, once.pixels);
}

TEST_F(CanvasSurfaceTest, ChangedAreaIsExactlyTheBoundsOfTheStroke) {
  struct Case {
    int width, x1, y1, x2, y2;
    Rect expected;
  };
  // First case worked: width 10 reaches 5 pixels either side of (20, 20)-(40, 30), covering x 15
  // to 45 and y 15 to 35 inclusive, 31 x 21. The click's radius 40 around (30, 30) spans -10 to
  // 70, clipped to 71 columns and all 50 rows.
  const Case cases[] = {
      {10, 20, 20, 40, 30, {15, 15, 31, 21}},
      {15, -20, 5, 12, 5, {0, 0, 20, 13}},   // clipped at the left and top
      {1, 70, 45, 90, 60, {70, 45, 6, 5}},   // leaves at the bottom
      {80, 30, 30, 30, 30, {0, 0, 71, 50}},  // a click leaves a disc
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    start(80, 50);
    canvas.setPen(c.width, 0x0000FF, MixMode::CopyPen);
    const RasterImage before = canvas.image();
    canvas.drawLine(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_TRUE(sameRect(host.changes[0], c.expected));
    // The reported area must equal the box of pixels that actually changed, neither larger nor
    // smaller.
    EXPECT_TRUE(sameRect(differenceBounds(before, canvas.image()), c.expected));
  }
}

TEST_F(CanvasSurfaceTest, PenWidthIsClamped) {
  start(30, 20);
  canvas.setPen(-4, 0, MixMode::CopyPen);  // width 0: one pixel
  canvas.drawLine(2, 2, 8, 2);
  EXPECT_EQ(differenceBounds(RasterImage(30, 20, kWhite), canvas.image()).height, 1);

  // A click at x -5000 still whitens the whole 30 x 20 canvas, so even the clamped width exceeds
  // twice the roughly 5030-pixel distance to the far corner.
  canvas.setPen(1 << 30, 0x00FF00, MixMode::White);  // widest pen, white over everything
  canvas.drawLine(-5000, 10, -5000, 10);
  for (std::uint32_t p : canvas.image().pixels) EXPECT_EQ(p, kWhite);

  canvas.setPen(40000, 0x00FF00, MixMode::Black);
  canvas.drawLine(15, 10, 15, 10);
  for (std::uint32_t p : canvas.image().pixels) EXPECT_EQ(p, kBlack);
}

TEST_F(CanvasSurfaceTest, OneSegmentMixesEveryPixelOnce) {
  start(50, 50, 0xFF00FF00);
  canvas.setPen(9, 0x0000FF, MixMode::XorPen);  // XOR: a pixel mixed twice would turn back
  canvas.drawLine(5, 5, 44, 30);
  // XOR with the pen turns 0xFF00FF00 into 0xFFFFFF00 once; a pixel mixed twice would return to
  // the ground, and (25, 18) lies on the stroke's centre line to catch that.
  for (std::uint32_t p : canvas.image().pixels) {
    EXPECT_TRUE(p == 0xFF00FF00 || p == 0xFFFFFF00) << std::hex << p;
  }
  EXPECT_EQ(canvas.image().at(25, 18), 0xFFFFFF00u);
}

TEST_F(CanvasSurfaceTest, BackgroundIsTiledFromTheTopLeft) {
  canvas.resize(7, 5);
  const RasterImage tile = test::imageFrom(3, 2, {1, 2, 3, 4, 5, 6});
  const Bytes bytes = test::makeBmp(tile, 24);
  canvas.setBackground(bytes);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      // At (5, 3) the tile column is 5 % 3 = 2 and the row 3 % 2 = 1, so the value is 1 + 2 + 3 =
      // 6, made opaque.
      EXPECT_EQ(canvas.image().at(x, y), kBlack | (1 + x % 3 + 3 * (y % 2))) << x << "," << y;
    }
  }
  ASSERT_FALSE(host.changes.empty());
  EXPECT_TRUE(sameRect(host.changes.back(), {0, 0, 7, 5}));
}

TEST_F(CanvasSurfaceTest, AdoptedPixelsBecomeTheImageAndTheColourFillsAGrowth) {
  canvas.resize(2, 2);
  canvas.setBackground(test::makeBmp(RasterImage(2, 2, kWhite), 24));
  canvas.setBackgroundColour(0x336699);
  const RasterImage shot = test::imageFrom(
      3, 2, {kBlack | 1, kBlack | 2, kBlack | 3, kBlack | 4, kBlack | 5, kBlack | 6});
  // The canvas takes the shot's 3 x 2 size and reports all of it.
  canvas.adoptImage(shot);
  EXPECT_EQ(canvas.width(), 3);
  EXPECT_EQ(canvas.image().pixels, shot.pixels);
  ASSERT_FALSE(host.changes.empty());
  EXPECT_TRUE(sameRect(host.changes.back(), {0, 0, 3, 2}));
  // The earlier picture is no longer the background: growing fills with the colour.
  canvas.resize(4, 2);
  EXPECT_EQ(canvas.image().at(2, 1), kBlack | 6);
  EXPECT_EQ(colourFromPixel(canvas.image().at(3, 1)), 0x336699u);
  // An empty capture changes nothing.
  canvas.adoptImage(RasterImage());
  EXPECT_EQ(canvas.width(), 4);
}

TEST_F(CanvasSurfaceTest, SameBackgroundAgainErasesTheDrawing) {
  start(20, 20, 0xFF808080);
  canvas.setPen(5, 0, MixMode::CopyPen);
  canvas.drawLine(1, 1, 18, 18);
  // Setting the same bytes again still rebuilds the image from the background, erasing the stroke.
  const Bytes again = background;
  canvas.setBackground(again);
  for (std::uint32_t p : canvas.image().pixels) EXPECT_EQ(p, 0xFF808080u);
}

TEST_F(CanvasSurfaceTest, UndecodableBackgroundShowsTheColourAlone) {
  start(8, 8);
  canvas.setBackgroundColour(0x336699);
  const Bytes riff = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
  Bytes truncated = background;
  truncated.resize(truncated.size() - 1);
  for (const Bytes& bytes : {riff, truncated, Bytes{}}) {
    // Drawing before each attempt shows that a rejected background still repaints every pixel with
    // the colour.
    canvas.drawLine(0, 0, 7, 7);
    canvas.setBackground(bytes);
    for (std::uint32_t p : canvas.image().pixels) EXPECT_EQ(colourFromPixel(p), 0x336699u);
  }
  // The dropped bytes do not come back when the canvas grows.
  canvas.resize(9, 9);
  EXPECT_EQ(colourFromPixel(canvas.image().at(8, 8)), 0x336699u);
}

TEST_F(CanvasSurfaceTest, ResizeKeepsTheDrawingOverTheRebuiltBackground) {
  canvas.resize(4, 3);
  canvas.setBackground(test::makeBmp(test::imageFrom(2, 1, {0xFF111111, 0xFF222222}), 24));
  canvas.setPen(1, 0x0000FF, MixMode::CopyPen);
  canvas.drawLine(0, 0, 4, 0);
  canvas.resize(6, 2);
  EXPECT_EQ(canvas.width(), 6);
  EXPECT_EQ(canvas.height(), 2);
  // Row 0 keeps the stroke at x 0 to 3; x 4 takes tile column 4 % 2 = 0 and (5, 1) takes column 1.
  EXPECT_EQ(canvas.image().at(3, 0), pixelFromColour(0x0000FF));
  EXPECT_EQ(canvas.image().at(4, 0), 0xFF111111u);  // background continues where nothing was
  EXPECT_EQ(canvas.image().at(5, 1), 0xFF222222u);
  // Sizes below 1 are raised to 1 x 1, and the drawn pixel at the origin survives.
  canvas.resize(0, -3);
  EXPECT_EQ(canvas.width(), 1);
  EXPECT_EQ(canvas.height(), 1);
  EXPECT_EQ(canvas.image().at(0, 0), pixelFromColour(0x0000FF));
}

TEST_F(CanvasSurfaceTest, ExportWritesA24BitBottomUpBmp) {
  canvas.resize(1366, 768);
  canvas.setBackgroundColour(0x0A0B0C);
  canvas.setPen(1, 0x010203, MixMode::CopyPen);
  canvas.drawLine(0, 0, 1, 0);            // top-left pixel
  canvas.drawLine(1365, 767, 1366, 767);  // bottom-right pixel
  const Bytes file = encodeBmp(canvas.image());
  // Each row is 1366 * 3 = 4098 bytes, padded to 4100 to reach a multiple of four, after a 54-byte
  // header.
  ASSERT_EQ(file.size(), 54u + 4100u * 768u);
  auto u32 = [&](std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::uint32_t{file[at + 3]} << 24;
  };
  auto u16 = [&](std::size_t at) { return file[at] | file[at + 1] << 8; };
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // File header: total size, reserved zero, pixel offset 54; then a 40-byte info header with a
  // positive height, meaning bottom-up rows, one plane, 24 bits, no compression and the padded
  // image size.
  EXPECT_EQ(u32(2), file.size());
  EXPECT_EQ(u32(6), 0u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 1366u);
  EXPECT_EQ(u32(22), 768u);
  EXPECT_EQ(u16(26), 1);
  EXPECT_EQ(u16(28), 24);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), 4100u * 768u);
  for (std::size_t at = 38; at < 54; at += 4) EXPECT_EQ(u32(at), 0u);
  // First stored row is the bottom one: background, then the bottom-right pixel; blue first.
  EXPECT_EQ(file[54], 0x0A);
  EXPECT_EQ(file[55], 0x0B);
  EXPECT_EQ(file[56], 0x0C);
  const std::size_t lastOfBottom = 54 + 1365 * 3;
  EXPECT_EQ(file[lastOfBottom], 0x01);
  EXPECT_EQ(file[lastOfBottom + 2], 0x03);
  EXPECT_EQ(file[54 + 4098], 0);  // padding
  EXPECT_EQ(file[54 + 4099], 0);
  const std::size_t topRow = 54 + 4100u * 767;
  EXPECT_EQ(file[topRow], 0x01);
  EXPECT_EQ(file[topRow + 1], 0x02);
  EXPECT_EQ(file[topRow + 2], 0x03);
}

TEST_F(CanvasSurfaceTest, ExportedImageDecodesToTheSamePixels) {
  // Rows of 3, 6, 9, 12, 15 and 39 bytes need 1, 2, 3, 0, 1 and 1 padding bytes, so every padding
  // amount must round-trip.
  for (int width : {1, 2, 3, 4, 5, 13}) {
    SCOPED_TRACE(width);
    canvas.resize(width, 3);
    canvas.setBackground(test::makeBmp(
        test::imageFrom(3, 2,
                        {0xFF010203, 0xFFA0B0C0, 0xFFFFFFFF, 0xFF000000, 0xFF7F8081, 0xFF00FF00}),
        24));
    canvas.setPen(1, 0x445566, MixMode::CopyPen);
    canvas.drawLine(0, 2, width, 2);
    const std::optional<RasterImage> decoded = decodeBmp(encodeBmp(canvas.image()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, width);
    EXPECT_EQ(decoded->pixels, canvas.image().pixels);
  }
}

TEST_F(CanvasSurfaceTest, CursorShowsTheFileOrTheStandardArrow) {
  // 1 x 1 cursor, 32 bits, hotspot (0, 0): one opaque red pixel.
  Bytes file(22 + 40 + 4 + 4, 0);
  test::putU16(file, 2, 2);
  test::putU16(file, 4, 1);
  file[6] = file[7] = 1;
  test::putU32(file, 14, 48);
  test::putU32(file, 18, 22);
  test::putU32(file, 22, 40);
  test::putU32(file, 26, 1);
  // The bitmap height counts colour and mask rows together, so a one-pixel-high cursor declares 2.
  test::putU32(file, 30, 2);
  test::putU16(file, 34, 1);
  test::putU16(file, 36, 32);
  // The pixel at 22 + 40 is stored blue, green, red, alpha; red and alpha are full.
  file[62 + 2] = 0xFF;
  file[62 + 3] = 0xFF;
  canvas.setCursorImage(file);
  // Empty bytes report a null cursor to the host.
  canvas.setCursorImage({});
  file[2] = 1;  // an icon
  canvas.setCursorImage(file);
  ASSERT_EQ(host.cursors.size(), 3u);
  ASSERT_TRUE(host.cursors[0]);
  EXPECT_EQ(host.cursors[0]->argb, std::vector<std::uint32_t>{0xFFFF0000});
  EXPECT_FALSE(host.cursors[1]);
  EXPECT_FALSE(host.cursors[2]);
}

TEST_F(CanvasSurfaceTest, TextIsCutAtEachKindOfLineBreak) {
  start(200, 200);
  host.lineHeight = 12;
  // \r\n, a lone \r and a lone \n each end one line, and \n\n leaves an empty line between.
  canvas.writeText(5, 7, "ab\r\ncd\ref\n\nghi");
  ASSERT_EQ(host.texts.size(), 5u);
  const char* lines[] = {"ab", "cd", "ef", "", "ghi"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(host.texts[i].line, lines[i]);
    EXPECT_EQ(host.texts[i].x, 5);
    EXPECT_EQ(host.texts[i].y, 7 + i * 14);
    EXPECT_FALSE(host.texts[i].font);
    EXPECT_EQ(host.texts[i].colour, 0u);
  }
  ASSERT_EQ(host.changes.size(), 1u);
  // Union of the line boxes: "ghi" starts at y 7 + 4 * 14 = 63 and ends at 75, giving height 68;
  // the widest line has 3 bytes, 30 pixels.
  EXPECT_TRUE(sameRect(host.changes[0], {5, 7, 30, 68}));
}

TEST_F(CanvasSurfaceTest, TextUsesTheLastFontAndColour) {
  start(100, 100);
  // Empty text neither calls the host nor reports a change.
  canvas.writeText(0, 0, "");
  EXPECT_TRUE(host.texts.empty());
  EXPECT_TRUE(host.changes.empty());

  FontSpec font;
  font.size = 9;
  font.bold = true;
  font.name = "Song";
  canvas.setFont(font);
  canvas.setTextColour(0x0000FF);
  // setFont keeps its own copy, so this later change never reaches the host.
  font.name = "changed by the caller afterwards";
  canvas.writeText(90, 95, "xyz\n");
  ASSERT_EQ(host.texts.size(), 2u);
  ASSERT_TRUE(host.texts[0].font);
  EXPECT_EQ(host.texts[0].font->name, "Song");
  EXPECT_EQ(host.texts[0].font->size, 9);
  EXPECT_EQ(host.texts[0].colour, 0x0000FFu);
  ASSERT_TRUE(host.heightQueries.back());
  EXPECT_EQ(host.heightQueries.back()->name, "Song");
  ASSERT_EQ(host.changes.size(), 1u);
  // The fake clips "xyz" at the 100 x 100 edge to 10 x 5; the empty second line starts below the
  // canvas.
  EXPECT_TRUE(sameRect(host.changes[0], {90, 95, 10, 5}));
}

}  // namespace
}  // namespace torvane
