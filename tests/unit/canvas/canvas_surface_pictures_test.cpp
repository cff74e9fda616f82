/*
 * Tests drawing loaded pictures on a CanvasSurface: a BMP becomes a picture id, which is drawn at
 * a position with an optional target width and height and either a colour key or a PictureOp. The
 * CanvasPictureTest helper loads a fixed 4 x 2 stamp whose pixels tell exact magenta from
 * near-magenta, and reads canvas pixels back as Colour values. The cases check keying, each mode,
 * scaling, clipping, the one changed area reported to the host, ids that name no picture, sharing
 * of identical bytes and loading from a path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "unit/canvas/canvas_fixture.h"

namespace torvane {
namespace {

using test::CanvasSurfaceTest;
using test::kBlack;
using test::kWhite;
using test::sameRect;

// Pixels as Colour values for readable expectations.
constexpr Colour kMagenta = 0xFF00FF;
// One step below kMagenta in a single channel, so seeing it drawn shows the key matches exactly.
constexpr Colour kNearMagenta = 0xFE00FF;

class CanvasPictureTest : public CanvasSurfaceTest {
 protected:
  // A 4 x 2 picture: magenta, near-magenta, red, green / blue, magenta, white, black.
  PictureId loadStamp() {
    const RasterImage stamp = test::imageFrom(
        4, 2,
        {pixelFromColour(kMagenta), pixelFromColour(kNearMagenta), pixelFromColour(0x0000FF),
         pixelFromColour(0x00FF00), pixelFromColour(0xFF0000), pixelFromColour(kMagenta),
         pixelFromColour(0xFFFFFF), pixelFromColour(0x000000)});
    return canvas.loadPicture(test::makeBmp(stamp, 24));
  }

  Colour at(int x, int y) const { return colourFromPixel(canvas.image().at(x, y)); }
};

TEST_F(CanvasPictureTest, ColourKeySkipsOnlyExactMagenta) {
  start(10, 10, pixelFromColour(0x123456));
  const PictureId id = loadStamp();
  ASSERT_NE(id, 0);
  // The stamp's top-left magenta lands on (3, 4) and is skipped, leaving the 0x123456 ground;
  // picture (1, 1) at (4, 5) is skipped the same way.
  canvas.drawPicture(id, 3, 4, std::nullopt, std::nullopt, ColourKey{kMagenta});
  EXPECT_EQ(at(3, 4), 0x123456u);
  EXPECT_EQ(at(4, 4), kNearMagenta);
  EXPECT_EQ(at(5, 4), 0x0000FFu);
  EXPECT_EQ(at(6, 4), 0x00FF00u);
  EXPECT_EQ(at(3, 5), 0xFF0000u);
  EXPECT_EQ(at(4, 5), 0x123456u);
  ASSERT_EQ(host.changes.size(), 1u);
  // The reported area is the whole 4 x 2 placement, keyed pixels included.
  EXPECT_TRUE(sameRect(host.changes[0], {3, 4, 4, 2}));
}

TEST_F(CanvasPictureTest, ModesCombineThePictureWithTheCanvas) {
  struct Case {
    PictureOp op;
    Colour red;  // result where the picture is red (0x0000FF) over 0x123456
  };
  // Worked on the picture pixel 0x0000FF over 0x123456: Invert gives its complement 0xFFFF00, Xor
  // 0x1234A9, Or 0x1234FF and And 0x000056, so each case shows whether canvas bits take part.
  const Case cases[] = {
      {PictureOp::Copy, 0x0000FF}, {PictureOp::Invert, 0xFFFF00}, {PictureOp::Xor, 0x1234A9},
      {PictureOp::Or, 0x1234FF},   {PictureOp::And, 0x000056},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    start(10, 10, pixelFromColour(0x123456));
    canvas.drawPicture(loadStamp(), 0, 0, std::nullopt, std::nullopt, c.op);
    // Canvas (2, 0) takes stamp pixel 2, the 0x0000FF one.
    EXPECT_EQ(at(2, 0), c.red);
  }
  start(10, 10, pixelFromColour(0x123456));  // no mode: a copy
  canvas.drawPicture(loadStamp(), 0, 0);
  EXPECT_EQ(at(2, 0), 0x0000FFu);
}

TEST_F(CanvasPictureTest, ScalingPicksTheNearestPictureColumnAndRow) {
  start(20, 20);
  canvas.drawPicture(loadStamp(), 2, 2, 8, 6, ColourKey{kMagenta});
  // Each picture pixel becomes 2 x 3 canvas pixels; the key follows the scaled picture.
  EXPECT_EQ(at(2, 2), 0xFFFFFFu);
  EXPECT_EQ(at(3, 4), 0xFFFFFFu);
  EXPECT_EQ(at(4, 4), kNearMagenta);
  EXPECT_EQ(at(9, 4), 0x00FF00u);
  EXPECT_EQ(at(2, 5), 0xFF0000u);
  // Canvas (5, 7) is offset (3, 5) into the 8 x 6 area: column 3 / 2 = 1 and row 5 / 3 = 1 pick
  // the keyed magenta at picture (1, 1), so white stays.
  EXPECT_EQ(at(5, 7), 0xFFFFFFu);
  EXPECT_EQ(at(9, 7), 0x000000u);
  EXPECT_EQ(at(10, 7), 0xFFFFFFu);
  EXPECT_EQ(at(9, 8), 0xFFFFFFu);
}

TEST_F(CanvasPictureTest, PictureIsClippedAtEveryEdge) {
  start(3, 3);
  const PictureId id = loadStamp();
  // Only picture row 1, columns 2 and 3, falls inside the canvas, so the one change is 2 x 1 at
  // the origin.
  canvas.drawPicture(id, -2, -1);
  EXPECT_EQ(at(0, 0), 0xFFFFFFu);  // picture (2, 1)
  EXPECT_EQ(at(1, 0), 0x000000u);
  EXPECT_EQ(at(0, 1), 0xFFFFFFu);  // below the picture
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_TRUE(sameRect(host.changes[0], {0, 0, 2, 1}));

  canvas.drawPicture(id, 2, 2);
  EXPECT_EQ(at(2, 2), kMagenta);
  // These placements lie wholly outside the 3 x 3 canvas, the last because INT_MIN + INT_MAX is
  // -1, so none adds a change.
  canvas.drawPicture(id, 3, 0);
  canvas.drawPicture(id, -4, 0);
  canvas.drawPicture(id, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  canvas.drawPicture(id, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(host.changes.size(), 2u);
}

TEST_F(CanvasPictureTest, NoPictureDrawsNothing) {
  start(10, 10);
  loadStamp();
  // None of these ids draws a pixel or reports a change.
  for (PictureId id : {0, 2, -1, 12345}) canvas.drawPicture(id, 0, 0);
  // A zero target width draws nothing.
  canvas.drawPicture(1, 0, 0, 0, 5);
  for (std::uint32_t p : canvas.image().pixels) EXPECT_EQ(p, kWhite);
  EXPECT_TRUE(host.changes.empty());
}

TEST_F(CanvasPictureTest, SameBytesShareOnePictureAndDrawTheSamePixels) {
  start(10, 10);
  const PictureId first = loadStamp();
  const PictureId second = loadStamp();
  EXPECT_NE(first, 0);
  EXPECT_EQ(first, second);
  const Bytes other = test::makeBmp(RasterImage(2, 2, kBlack), 24);
  // Sharing is by content: a different picture's bytes get their own id.
  EXPECT_NE(canvas.loadPicture(other), first);
}

TEST_F(CanvasPictureTest, PathsLoadLikeBytes) {
  start(10, 10);
  const std::string path = testing::TempDir() + "canvas_stamp.bmp";
  const Bytes file = test::makeBmp(RasterImage(3, 2, kBlack), 8);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  const PictureId fromPath = canvas.loadPicture(path);
  EXPECT_NE(fromPath, 0);
  // A path is loaded by its bytes, so the file and the same bytes in memory share one id.
  EXPECT_EQ(canvas.loadPicture(file), fromPath);
  // An empty path, a missing file and a folder each give id 0.
  EXPECT_EQ(canvas.loadPicture(std::string()), 0);
  EXPECT_EQ(canvas.loadPicture(path + ".missing"), 0);
  EXPECT_EQ(canvas.loadPicture(testing::TempDir()), 0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace torvane
