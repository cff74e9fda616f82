#include "formats/picture_on_ground.h"

#include <gtest/gtest.h>

#include "formats/gif_decoder.h"
#include "unit/formats/test_encoders.h"

namespace torvane {
namespace {

// A GIF of a 20 x 12 screen on background colour 2, holding one image of `width` x `height` at
// (left, top) whose pixels run through the four colours, with colour 3 transparent.
Bytes gifWithImageAt(int left, int top, int width, int height) {
  test::GifSpec spec;
  spec.screenWidth = 20;
  spec.screenHeight = 12;
  spec.background = 2;
  spec.transparent = 3;
  test::GifFrame frame{left, top, width, height, false, {}};
  for (int y = 0; y < height; ++y) {
    std::vector<GifPixelType> row(width);
    for (int x = 0; x < width; ++x) row[x] = static_cast<GifPixelType>((x + 2 * y) % 4);
    frame.rows.push_back(row);
  }
  spec.frames.push_back(frame);
  return test::encodeGif(spec);
}

struct PlacedImage {
  const char* name;
  int left, top, width, height;
  int storedPixels;
};

// The image stored alone keeps the pixels the whole screen would hold: made whole again, it is the
// screen decoded in full, wherever the image lies.
TEST(PictureOnGround, AGifKeepsOnlyItsImageAndMadeWholeIsTheWholeScreen) {
  const PlacedImage cases[] = {
      {"inside", 3, 2, 5, 4, 20},
      {"over the right and bottom edges", 17, 10, 6, 5, 6},
      {"covering the screen", 0, 0, 20, 12, 240},
      {"beyond the screen", 30, 20, 4, 4, 0},
  };
  for (const PlacedImage& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = gifWithImageAt(c.left, c.top, c.width, c.height);
    DecodeCost groundCost;
    const auto onGround = decodeGifOnGround(file, groundCost);
    ASSERT_TRUE(onGround);
    EXPECT_EQ(onGround->width, 20);
    EXPECT_EQ(onGround->height, 12);
    EXPECT_EQ(onGround->ground, test::kGifPixels[2]);
    EXPECT_EQ(std::int64_t{onGround->stored.width} * onGround->stored.height, c.storedPixels);
    EXPECT_EQ(groundCost.picturePixels, c.storedPixels);

    DecodeCost wholeCost;
    const auto whole = decodeGif(file, wholeCost);
    ASSERT_TRUE(whole);
    EXPECT_EQ(wholeCost.picturePixels, 240);
    const auto madeWhole = materialise(*onGround);
    ASSERT_TRUE(madeWhole);
    EXPECT_EQ(madeWhole->pixels, whole->pixels);
  }
}

TEST(PictureOnGround, AHugeScreenCostsOnlyItsImage) {
  test::GifSpec spec;
  spec.screenWidth = 32768;
  spec.screenHeight = 2048;
  spec.frames.push_back({100, 7, 2, 1, false, {{1, 3}}});
  DecodeCost cost;
  const auto picture = decodeGifOnGround(test::encodeGif(spec), cost);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 32768);
  EXPECT_EQ(picture->stored.width * picture->stored.height, 2);
  EXPECT_EQ(cost.picturePixels, 2);
  EXPECT_EQ(picture->left, 100);
  EXPECT_EQ(picture->top, 7);
}

}  // namespace
}  // namespace torvane
