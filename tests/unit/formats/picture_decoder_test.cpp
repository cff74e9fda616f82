/*
 * Checks that the picture kind is chosen from a file's leading bytes alone. It also checks that
 * decodePicture decodes BMP, JPEG and GIF files from the test encoders and returns nothing for any
 * other input, including input that starts like a known kind but holds no picture.
 */
#include "formats/picture_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/formats/test_encoders.h"
#include "unit/formats/test_pictures.h"

namespace torvane {
namespace {

using namespace std::string_literals;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(PictureDecoderTest, KindComesFromTheFirstBytes) {
  struct Case {
    std::string bytes;
    PictureKind kind;
  };
  // A GIF signature counts only with version 87a or 89a, and any input shorter than six bytes is
  // refused whatever it starts with.
  const Case cases[] = {
      {"BM\x01\x02\x03\x04"s, PictureKind::Bmp},
      {"\xFF\xD8\xFF\xE0\x00\x10JFIF"s, PictureKind::Jpeg},
      {"GIF87a\x01\x00"s, PictureKind::Gif},
      {"GIF89a"s, PictureKind::Gif},
      {"GIF88a"s, PictureKind::None},
      {"RIFF\x10\x00\x00\x00WAVE"s, PictureKind::None},
      {"\x00\x00\x01\x00\x01\x00"s, PictureKind::None},  // icons are not taken
      {"BM\x01\x02\x03"s, PictureKind::None},            // fewer than six bytes
      {"\xFF\xD8"s, PictureKind::None},
      {""s, PictureKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(recognisePicture(bytesOf(c.bytes)), c.kind);
  }
}

TEST(PictureDecoderTest, DecodesRecognisedFilesAndNothingElse) {
  // A 24-bit BMP keeps every colour exactly, so the decoded pixels must equal the source pixels.
  const RasterImage picture(3, 2, 0xFF123456);
  const std::optional<RasterImage> bmp = decodePicture(test::makeBmp(picture, 24));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->pixels, picture.pixels);

  const std::optional<RasterImage> jpeg = decodePicture(test::makeJpeg(1, false));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 64);
  EXPECT_EQ(jpeg->at(50, 3), 0xFFC0C0C0u);

  // One non-interlaced 2 x 1 frame at the origin, on a 2 x 1 GIF87a screen with global colours and
  // no transparency; its indices 2 and 1 map through kGifPixels.
  test::GifFrame frame{0, 0, 2, 1, false, {{2, 1}}};
  const std::optional<RasterImage> gif =
      decodePicture(test::encodeGif({false, 2, 1, 0, true, -1, {frame}}));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->pixels, (Pixels{test::kGifPixels[2], test::kGifPixels[1]}));

  EXPECT_FALSE(decodePicture(bytesOf("RIFF\x10\x00\x00\x00WAVEfmt "s)));
  EXPECT_FALSE(decodePicture(bytesOf("\xFF\xD8\xFF\xD9 not a picture")));
  // This input starts with a signature accepted as GIF, but its screen descriptor is cut off, so
  // decoding must fail.
  EXPECT_FALSE(decodePicture(bytesOf("GIF89a\x01")));
  EXPECT_FALSE(decodePicture({}));
}

}  // namespace
}  // namespace torvane
