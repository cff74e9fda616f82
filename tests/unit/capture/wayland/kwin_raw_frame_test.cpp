/*
 * Tests the conversion of a frame's raw pixel memory, as KWin hands it over, into an opaque
 * RasterImage. kwinMemory builds a 3 by 2 picture with 16-byte rows for each accepted QImage
 * format, laid out as little-endian BGRA words or as RGBA bytes, with alpha 0x7F and padding of
 * 0xEE. kwinRawFrameBytes must give that buffer's size, and pixelsFromKWinRawFrame must return
 * each colour unchanged with alpha 0xFF, premultiplied formats included. Refused shapes must need
 * zero bytes and yield an error, and a buffer one byte short or long is refused.
 */
#include "capture/wayland/kwin_raw_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvane {
namespace {

// Three columns and two rows of distinct colours, 0xRRGGBB, top row first.
const std::vector<std::uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0x123456, 0xABCDEF, 0x010203};
constexpr std::uint32_t kWidth = 3;
constexpr std::uint32_t kHeight = 2;
// 3 pixels × 4 bytes = 12, plus 4 bytes of padding per row.
constexpr std::uint32_t kStride = 4 * 4;  // a padding pixel a row, as QImage may align rows

struct FormatCase {
  const char* name;
  std::uint32_t format;  // QImage::Format
  bool bytesInRgbaOrder;
};

class KWinRawFrameFormat : public ::testing::TestWithParam<FormatCase> {};

// The pixels as KWin writes them: QImage's memory, little-endian words or RGBA bytes, the alpha
// byte not always 0xFF, padding bytes of junk.
std::vector<std::uint8_t> kwinMemory(const FormatCase& c) {
  // 16 × 2 = 32 bytes, all 0xEE at first, so padding that is read by mistake shows up as junk.
  std::vector<std::uint8_t> memory(kStride * kHeight, 0xEE);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      const std::uint32_t rgb = kColours[y * kWidth + x];
      const std::uint8_t r = rgb >> 16, g = rgb >> 8, b = rgb;
      std::uint8_t* p = memory.data() + y * kStride + x * 4;
      // A little-endian 0xAARRGGBB word lies in memory as B, G, R, A. The alpha of 0x7F checks
      // that the result is forced opaque.
      const std::uint8_t word[4] = {b, g, r, 0x7F};
      const std::uint8_t bytes[4] = {r, g, b, 0x7F};
      std::copy_n(c.bytesInRgbaOrder ? bytes : word, 4, p);
    }
  }
  return memory;
}

TEST_P(KWinRawFrameFormat, ReadsEveryPixelOpaqueWhateverTheRowPadding) {
  const FormatCase& c = GetParam();
  const std::vector<std::uint8_t> memory = kwinMemory(c);
  const KWinRawFrame frame{kWidth, kHeight, kStride, c.format};
  ASSERT_EQ(kwinRawFrameBytes(frame), memory.size());
  const CaptureResult shot = pixelsFromKWinRawFrame(frame, memory.data(), memory.size());
  ASSERT_TRUE(shot.hasPicture()) << shot.error;
  ASSERT_EQ(shot.pixels.width, 3);
  ASSERT_EQ(shot.pixels.height, 2);
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    EXPECT_EQ(shot.pixels.pixels[i], 0xFF000000u | kColours[i]) << "pixel " << i;
  }
}

// The second field is the numeric QImage::Format value. The last field chooses byte order over
// word order.
INSTANTIATE_TEST_SUITE_P(QImageFormats, KWinRawFrameFormat,
                         ::testing::Values(FormatCase{"RGB32", 4, false},
                                           FormatCase{"ARGB32", 5, false},
                                           FormatCase{"ARGB32Premultiplied", 6, false},
                                           FormatCase{"RGBX8888", 16, true},
                                           FormatCase{"RGBA8888", 17, true},
                                           FormatCase{"RGBA8888Premultiplied", 18, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  KWinRawFrame frame;
};

class KWinRawFrameRefused : public ::testing::TestWithParam<RefusedCase> {};

// Shapes refused before anything is read or allocated for them.
TEST_P(KWinRawFrameRefused, NeedsNoBytesAndGivesNoPicture) {
  const KWinRawFrame& frame = GetParam().frame;
  // A refused shape needs zero bytes.
  EXPECT_FALSE(kwinRawFrameBytes(frame));
  const std::vector<std::uint8_t> memory(64, 0);
  const CaptureResult shot = pixelsFromKWinRawFrame(frame, memory.data(), memory.size());
  EXPECT_FALSE(shot.hasPicture());
  EXPECT_FALSE(shot.error.empty());
}

// Format 13 (RGB888) and 99 are not accepted. A stride of 15 is below 4 × 4 = 16. A 32768 by 32768
// picture is 4 GiB of pixels. The all-ones sizes would overflow a 32-bit product.
INSTANTIATE_TEST_SUITE_P(
    Shapes, KWinRawFrameRefused,
    ::testing::Values(RefusedCase{"RGB888", {4, 4, 12, 13}}, RefusedCase{"Unknown", {4, 4, 16, 99}},
                      RefusedCase{"NoWidth", {0, 4, 16, 4}}, RefusedCase{"NoHeight", {4, 0, 16, 4}},
                      RefusedCase{"RowsShorterThanAPixelRow", {4, 4, 15, 4}},
                      RefusedCase{"RowsFarLongerThanAPixelRow", {4, 4, 4000, 4}},
                      RefusedCase{"WiderThanAnyScreen", {40000, 1, 160000, 4}},
                      RefusedCase{"PastThePictureBudget", {32768, 32768, 131072, 4}},
                      RefusedCase{"LargestSizes", {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KWinRawFrame, APictureCutShortOrTooLongIsRefused) {
  const KWinRawFrame frame{kWidth, kHeight, kStride, 4};
  // 33 bytes. The first call passes 31 and the second 33; only exactly 32 would be accepted.
  const std::vector<std::uint8_t> memory(kStride * kHeight + 1, 0);
  EXPECT_FALSE(pixelsFromKWinRawFrame(frame, memory.data(), memory.size() - 2).hasPicture());
  EXPECT_FALSE(pixelsFromKWinRawFrame(frame, memory.data(), memory.size()).hasPicture());
}

}  // namespace
}  // namespace torvane
