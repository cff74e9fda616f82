/*
 * Checks decodeGif on files written by test::encodeGif from a GifSpec. The cases cover both 87a
 * and 89a headers, interlaced and plain images, background and transparency, local colour tables
 * and broken files. patternFrame and patternPixel give the same pattern as colour indices and as
 * expected colours, so decoded pixels are compared directly.
 */
#include "formats/gif_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/formats/test_encoders.h"

namespace torvane {
namespace {

test::GifFrame patternFrame(int left, int top, int width, int height, bool interlaced = false) {
  test::GifFrame f{left, top, width, height, interlaced, {}};
  for (int y = 0; y < height; ++y) {
    std::vector<GifPixelType> row(width);
    // Index (x + 2y) % 4 cycles over four colours and shifts by two each row.
    for (int x = 0; x < width; ++x) row[x] = static_cast<GifPixelType>((x + 2 * y) % 4);
    f.rows.push_back(row);
  }
  return f;
}

std::uint32_t patternPixel(int x, int y) { return test::kGifPixels[(x + 2 * y) % 4]; }

TEST(GifDecoderTest, DecodesTheFirstImageOfBothVersions) {
  for (bool gif89 : {false, true}) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "89a " << gif89 << ", interlaced " << interlaced);
      test::GifSpec spec{gif89, 7, 11, 0, true, -1, {patternFrame(0, 0, 7, 11, interlaced)}};
      const Bytes file = test::encodeGif(spec);
      ASSERT_GE(file.size(), 6u);
      // The header bytes confirm which version was written.
      EXPECT_EQ(std::string(file.begin(), file.begin() + 6), gif89 ? "GIF89a" : "GIF87a");
      const std::optional<RasterImage> image = decodeGif(file);
      ASSERT_TRUE(image);
      ASSERT_EQ(image->width, 7);
      ASSERT_EQ(image->height, 11);
      for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 7; ++x) EXPECT_EQ(image->at(x, y), patternPixel(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(GifDecoderTest, OpenAndTransparentPixelsTakeTheBackgroundColour) {
  // A 3 x 3 image at (2, 1) on a 6 x 5 screen, with background index 3 and transparent index 1.
  test::GifSpec spec{true, 6, 5, 3, true, 1, {patternFrame(2, 1, 3, 3)}};
  test::GifFrame second = patternFrame(0, 0, 6, 5);
  for (auto& row : second.rows) std::fill(row.begin(), row.end(), 2);
  spec.frames.push_back(second);  // only the first image counts
  const std::optional<RasterImage> image = decodeGif(test::encodeGif(spec));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 6);
  ASSERT_EQ(image->height, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inFrame = x >= 2 && x < 5 && y >= 1 && y < 4;
      // For example, (3, 1) is frame pixel (1, 0), index 1, so it is transparent and reads as the
      // background.
      const bool transparent = inFrame && (x - 2 + 2 * (y - 1)) % 4 == 1;
      const std::uint32_t expected =
          inFrame && !transparent ? patternPixel(x - 2, y - 1) : test::kGifPixels[3];
      EXPECT_EQ(image->at(x, y), expected) << x << "," << y;
    }
  }
}

TEST(GifDecoderTest, LocalColoursServeWithoutGlobalOnes) {
  // No global colour table: the frame's own table supplies the colours.
  test::GifSpec spec{true, 4, 4, 0, false, -1, {patternFrame(0, 0, 4, 4)}};
  const std::optional<RasterImage> image = decodeGif(test::encodeGif(spec));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(3, 2), patternPixel(3, 2));
}

TEST(GifDecoderTest, RejectsBrokenFiles) {
  const Bytes good = test::encodeGif({true, 40, 30, 0, true, -1, {patternFrame(0, 0, 40, 30)}});
  // Half the file, the 13 bytes of signature and screen descriptor, the 6-byte signature alone,
  // and no bytes at all are all refused.
  for (std::size_t length : {good.size() / 2, std::size_t{13}, std::size_t{6}, std::size_t{0}}) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(decodeGif(Bytes(good.begin(), good.begin() + static_cast<long>(length))));
  }
  const Bytes noImage = test::encodeGif({true, 4, 4, 0, true, -1, {}});
  EXPECT_FALSE(decodeGif(noImage));

  Bytes hugeScreen = good;
  // Bytes 6 to 9 hold the screen width and height, low byte first.
  hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = 0xFF;  // 65535 x 65535
  EXPECT_FALSE(decodeGif(hugeScreen));
}

}  // namespace
}  // namespace torvane
