/*
 * Checks that pixelsFromShmFrame turns a shared-memory frame, laid out as a Wayland compositor
 * fills it, into an upright opaque RasterImage. compositorBuffer writes one 3 x 2 picture in a
 * given pixel format, with padded rows and optionally bottom row first, and frameOver wraps that
 * memory in a ShmFrame. The parameterised suites vary the format, the y inversion and the output
 * transform, and compare every pixel with kUpright. A last test feeds frames the converter must
 * refuse and expects an error text and no picture.
 */
#include "capture/wayland/shm_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace torvane {
namespace {

// Wayland's shm format enum gives ARGB8888 and XRGB8888 the values 0 and 1 and uses four-character
// codes for the other formats, so both kinds of code are exercised.
constexpr std::uint32_t kArgb8888 = 0;
constexpr std::uint32_t kXrgb8888 = 1;
constexpr std::uint32_t kXbgr8888 = 0x34324258;  // 'XB24'
constexpr std::uint32_t kAbgr8888 = 0x34324241;  // 'AB24'
constexpr std::uint32_t kRgb565 = 0x36314752;    // 'RG16'

// Three columns and two rows of distinct colours, 0xRRGGBB, top row first.
const std::vector<std::uint32_t> kUpright = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0x123456, 0xABCDEF, 0x010203};
constexpr int kWidth = 3;
constexpr int kHeight = 2;
// A row takes 16 bytes: 12 for the three pixels and one padding word. A converter that ignored the
// stride would read the padding as the first pixel of row 1.
constexpr std::size_t kStride = 4 * 4;  // one padding word per row, as compositors may align rows

constexpr std::uint32_t kXrgb2101010 = 0x30335258;  // 'XR30'
constexpr std::uint32_t kAbgr2101010 = 0x30334241;  // 'AB30'

// One pixel as the compositor stores it in `format`, with the alpha or padding bits deliberately
// not all set.
std::uint32_t storedWord(std::uint32_t format, std::uint32_t rgb) {
  const std::uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  // Widens 8 bits to 10 by repeating the top two bits, so the top 8 bits give c back: 0xAB becomes
  // 0x2AE, and 0x2AE >> 2 is 0xAB again.
  const auto ten = [](std::uint32_t c) { return c << 2 | c >> 6; };
  switch (format) {
    case kXbgr8888:
    case kAbgr8888:
      // The BGR orders put red in the low byte. The top byte 0x7F is neither 0 nor 0xFF, so an
      // output alpha of 0xFF shows that the converter set the alpha itself rather than copying it.
      return 0x7Fu << 24 | b << 16 | g << 8 | r;
    case kXrgb2101010:
      // The two top bits are 01 rather than 11 for the same reason.
      return 1u << 30 | ten(r) << 20 | ten(g) << 10 | ten(b);
    case kAbgr2101010:
      return 1u << 30 | ten(b) << 20 | ten(g) << 10 | ten(r);
    default:
      // XRGB and ARGB keep 0xRRGGBB as it is, under the same partial top byte.
      return 0x7Fu << 24 | rgb;
  }
}

// Lays `kUpright` out in memory as a compositor would for `format`: little-endian words, padded
// rows, bottom row first when inverted.
std::vector<std::uint8_t> compositorBuffer(std::uint32_t format, bool yInverted) {
  // 0xEE fills the padding words, so any read of them shows up as a wrong pixel.
  std::vector<std::uint8_t> memory(kStride * kHeight, 0xEE);
  for (int y = 0; y < kHeight; ++y) {
    // Inverted frames keep the top picture row in the last memory row: picture row 0 goes to
    // memory row 1.
    const int memoryRow = yInverted ? kHeight - 1 - y : y;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t word = storedWord(format, kUpright[y * kWidth + x]);
      std::uint8_t* p = memory.data() + memoryRow * kStride + x * 4;
      // Bytes are written low byte first, so the buffer is little-endian whatever the host's byte
      // order.
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
  }
  return memory;
}

ShmFrame frameOver(const std::vector<std::uint8_t>& memory, std::uint32_t format, bool yInverted) {
  // The aggregate order is data, size, format, width, height, stride and y inversion. The
  // transform keeps its default, under which the format tests expect an unturned picture.
  return {memory.data(), memory.size(), format, kWidth, kHeight, kStride, yInverted};
}

struct FormatCase {
  const char* name;
  std::uint32_t format;
  bool yInverted;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ShmFrameFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(ShmFrameFormats, GiveTheUprightPictureInOpaqueRgb) {
  const auto memory = compositorBuffer(GetParam().format, GetParam().yInverted);
  const CaptureResult result =
      pixelsFromShmFrame(frameOver(memory, GetParam().format, GetParam().yInverted));
  // The ASSERT stops a refused frame before its pixels are indexed.
  ASSERT_EQ(result.error, "");
  const RasterImage& picture = result.pixels;
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  for (std::size_t i = 0; i < kUpright.size(); ++i) {
    // Whatever alpha or padding bits were stored, each output pixel must be opaque 0xFF. The
    // output is packed without the row padding, so index i is row i / 3, column i % 3.
    EXPECT_EQ(picture.pixels[i], 0xFF000000u | kUpright[i]) << "pixel " << i;
  }
}

// The lambda names each instance after its case's name field instead of its index.
INSTANTIATE_TEST_SUITE_P(All, ShmFrameFormats,
                         testing::Values(FormatCase{"Xrgb", kXrgb8888, false},
                                         FormatCase{"Argb", kArgb8888, false},
                                         FormatCase{"Xbgr", kXbgr8888, false},
                                         FormatCase{"Abgr", kAbgr8888, false},
                                         FormatCase{"Xrgb10", kXrgb2101010, false},
                                         FormatCase{"Abgr10", kAbgr2101010, false},
                                         FormatCase{"XrgbInverted", kXrgb8888, true},
                                         FormatCase{"XbgrInverted", kXbgr8888, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TransformCase {
  const char* name;
  // Values 0 to 7 follow Wayland's output transforms: normal, 90, 180 and 270, then the same four
  // flipped.
  std::uint32_t transform;
  bool yInverted;
  // The expected picture size: the quarter turns make the 3 x 2 frame 2 x 3.
  int width;
  int height;
  std::vector<int> frameIndices;  // the upright picture, row by row, as indices into the frame
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class ShmFrameTransforms : public testing::TestWithParam<TransformCase> {};

// The frame is  a b c  (indices 0 1 2) over  d e f  (3 4 5); the outputs below were checked
// against grim on sway with `output HEADLESS-1 transform ...`.
TEST_P(ShmFrameTransforms, TurnTheFrameAsTheOutputIsShown) {
  const TransformCase& c = GetParam();
  const auto memory = compositorBuffer(kXrgb8888, c.yInverted);
  ShmFrame frame = frameOver(memory, kXrgb8888, c.yInverted);
  frame.transform = c.transform;
  const CaptureResult result = pixelsFromShmFrame(frame);
  ASSERT_EQ(result.error, "");
  const RasterImage& picture = result.pixels;
  ASSERT_EQ(picture.width, c.width);
  ASSERT_EQ(picture.height, c.height);
  for (std::size_t i = 0; i < c.frameIndices.size(); ++i) {
    // frameIndices[i] is the frame pixel expected at output index i.
    EXPECT_EQ(picture.pixels[i], 0xFF000000u | kUpright[c.frameIndices[i]]) << "pixel " << i;
  }
}

// Turned90 reads {3, 0, 4, 1, 5, 2}: its first 2-pixel row is d a, the frame's left column from
// bottom to top. Turned90Inverted gives the same result from bottom-first memory, so the y
// inversion is undone before the transform is applied.
INSTANTIATE_TEST_SUITE_P(
    All, ShmFrameTransforms,
    testing::Values(TransformCase{"Normal", 0, false, 3, 2, {0, 1, 2, 3, 4, 5}},
                    TransformCase{"Turned90", 1, false, 2, 3, {3, 0, 4, 1, 5, 2}},
                    TransformCase{"Turned90Inverted", 1, true, 2, 3, {3, 0, 4, 1, 5, 2}},
                    TransformCase{"Turned180", 2, false, 3, 2, {5, 4, 3, 2, 1, 0}},
                    TransformCase{"Turned270", 3, false, 2, 3, {2, 5, 1, 4, 0, 3}},
                    TransformCase{"Flipped", 4, false, 3, 2, {2, 1, 0, 5, 4, 3}},
                    TransformCase{"Flipped90", 5, false, 2, 3, {0, 3, 1, 4, 2, 5}},
                    TransformCase{"Flipped180", 6, false, 3, 2, {3, 4, 5, 0, 1, 2}},
                    TransformCase{"Flipped270", 7, false, 2, 3, {5, 2, 4, 1, 3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShmFrame, RefusesWhatItCannotReadWithoutTouchingMemoryOutsideTheBuffer) {
  const auto memory = compositorBuffer(kXrgb8888, false);
  struct Case {
    const char* what;
    ShmFrame frame;
  };
  // Each case differs from a readable frame in one field. RGB565 has 16-bit pixels. A stride of 8
  // is under the 12 bytes a row needs, and 17 is not a multiple of 4. 31 bytes would still hold
  // the last row's 12 pixel bytes, so refusing them shows that the whole stride times height is
  // required. The others are height 0, stride 0, and transform 8, one past the eight defined ones.
  const Case cases[] = {
      {"16-bit format", {memory.data(), memory.size(), kRgb565, kWidth, kHeight, kStride, false}},
      {"rows narrower than the width",
       {memory.data(), memory.size(), kXrgb8888, kWidth, kHeight, kWidth * 4 - 4, false}},
      {"stride not whole pixels",
       {memory.data(), memory.size(), kXrgb8888, kWidth, kHeight, kStride + 1, false}},
      {"buffer shorter than the rows",
       {memory.data(), memory.size() - 1, kXrgb8888, kWidth, kHeight, kStride, false}},
      {"no rows", {memory.data(), memory.size(), kXrgb8888, kWidth, 0, kStride, false}},
      {"zero stride", {memory.data(), memory.size(), kXrgb8888, kWidth, kHeight, 0, false}},
      {"unknown transform",
       {memory.data(), memory.size(), kXrgb8888, kWidth, kHeight, kStride, false, 8}},
  };
  for (const Case& c : cases) {
    const CaptureResult result = pixelsFromShmFrame(c.frame);
    // A refusal must both leave no picture and give a non-empty reason.
    EXPECT_FALSE(result.hasPicture()) << c.what;
    EXPECT_NE(result.error, "") << c.what;
  }
}

}  // namespace
}  // namespace torvane
