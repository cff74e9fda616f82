/*
 * Turns a frame that the compositor wrote into shared memory into upright, opaque 0xFFRRGGBB
 * pixels. layoutOf reduces the wl_shm format to one of four word layouts. pixelsFromShmFrame
 * checks the format, sizes and transform, then runs uprightPixels with the matching converter.
 * uprightPixels finds each output pixel's source word through framePoint and yInverted.
 */
#include "capture/wayland/shm_frame.h"

#include <optional>

namespace torvane {

namespace {

// wl_shm format codes: the first two are special-cased by the protocol, the rest are DRM fourccs.
constexpr std::uint32_t kArgb8888 = 0;
constexpr std::uint32_t kXrgb8888 = 1;
// Packs four characters low byte first, so the first character lands in bits 0-7, as DRM fourcc
// codes are defined.
constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
         static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24;
}
constexpr std::uint32_t kXbgr8888 = fourcc('X', 'B', '2', '4');
constexpr std::uint32_t kAbgr8888 = fourcc('A', 'B', '2', '4');
constexpr std::uint32_t kXrgb2101010 = fourcc('X', 'R', '3', '0');
constexpr std::uint32_t kArgb2101010 = fourcc('A', 'R', '3', '0');
constexpr std::uint32_t kXbgr2101010 = fourcc('X', 'B', '3', '0');
constexpr std::uint32_t kAbgr2101010 = fourcc('A', 'B', '3', '0');

// How a 32-bit word holds its colour: 8 or 10 bits a channel, red high or low.
enum class WordLayout { Rgb8, Bgr8, Rgb10, Bgr10 };

// An alpha format and its padded twin share a layout, because the alpha is overwritten with
// kOpaque in any case.
std::optional<WordLayout> layoutOf(std::uint32_t format) {
  switch (format) {
    case kArgb8888:
    case kXrgb8888:
      return WordLayout::Rgb8;
    case kAbgr8888:
    case kXbgr8888:
      return WordLayout::Bgr8;
    case kArgb2101010:
    case kXrgb2101010:
      return WordLayout::Rgb10;
    case kAbgr2101010:
    case kXbgr2101010:
      return WordLayout::Bgr10;
    default:
      return std::nullopt;
  }
}

// Each turns one word into 0x??RRGGBB.
struct FromRgb8 {
  std::uint32_t operator()(std::uint32_t p) const { return p; }
};
struct FromBgr8 {
  std::uint32_t operator()(std::uint32_t p) const {
    // Swaps bytes 0 and 2 and keeps bytes 1 and 3: 0x00332211 becomes 0x00112233.
    return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
  }
};
struct FromRgb10 {
  std::uint32_t operator()(std::uint32_t p) const {
    // Keeps the top eight of each ten-bit channel: red bits 22-29, green bits 12-19, blue bits
    // 2-9. The two alpha bits are dropped.
    return (p >> 22 & 0xFFu) << 16 | (p >> 12 & 0xFFu) << 8 | (p >> 2 & 0xFFu);
  }
};
struct FromBgr10 {
  std::uint32_t operator()(std::uint32_t p) const {
    // The same, with red in the low ten bits and blue in the high.
    return (p >> 2 & 0xFFu) << 16 | (p >> 12 & 0xFFu) << 8 | (p >> 22 & 0xFFu);
  }
};

struct FramePoint {
  int x;
  int y;
};

// Where the upright picture's pixel (x, y) lies in a frame `w` by `h` rendered with `transform`
// (checked against grim on sway for all eight).
FramePoint framePoint(std::uint32_t transform, int x, int y, int w, int h) {
  // Transforms 4-7 are 0-3 with a mirror in x. Example: transform 1 maps upright (0, 0) in a frame
  // of height 3 to frame point (0, 2).
  const bool flipped = transform >= 4;
  switch (transform % 4) {
    case 1:
      return {y, flipped ? x : h - 1 - x};
    case 2:
      return {flipped ? x : w - 1 - x, h - 1 - y};
    case 3:
      return {w - 1 - y, flipped ? h - 1 - x : x};
    default:
      return {flipped ? w - 1 - x : x, y};
  }
}

constexpr std::uint32_t kOpaque = 0xFF000000u;

template <typename Convert>
RasterImage uprightPixels(const ShmFrame& frame, Convert convert) {
  const auto* words = reinterpret_cast<const std::uint32_t*>(frame.data);
  const std::size_t strideWords = frame.stride / 4;
  // Odd transforms turn a quarter, so the sides swap: a 1920 by 1080 frame under transform 1 gives
  // a 1080 by 1920 image.
  const bool quarterTurn = frame.transform % 2 == 1;
  RasterImage image;
  image.width = quarterTurn ? frame.height : frame.width;
  image.height = quarterTurn ? frame.width : frame.height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    std::uint32_t* to = image.row(y);
    // Without a turn, whole rows map across, and only yInverted changes which row is read.
    if (frame.transform == 0) {
      // The usual case, row by row.
      const int row = frame.yInverted ? frame.height - 1 - y : y;
      const std::uint32_t* from = words + static_cast<std::size_t>(row) * strideWords;
      for (int x = 0; x < image.width; ++x) to[x] = convert(from[x]) | kOpaque;
      continue;
    }
    for (int x = 0; x < image.width; ++x) {
      const FramePoint from = framePoint(frame.transform, x, y, frame.width, frame.height);
      // The inversion applies to the frame's row after the transform has found it.
      const int row = frame.yInverted ? frame.height - 1 - from.y : from.y;
      to[x] = convert(words[static_cast<std::size_t>(row) * strideWords + from.x]) | kOpaque;
    }
  }
  return image;
}

}  // namespace

bool isSupportedShmFormat(std::uint32_t format) { return layoutOf(format).has_value(); }

CaptureResult pixelsFromShmFrame(const ShmFrame& frame) {
  const std::optional<WordLayout> layout = layoutOf(frame.format);
  if (!layout) {
    return {"the compositor offered an unsupported pixel format " + std::to_string(frame.format)};
  }
  // The stride must hold whole words and at least `width` of them, and the buffer must hold
  // `height` strides. A stride of 0 fails the width test before size / stride could divide by
  // zero.
  if (frame.width <= 0 || frame.height <= 0 || frame.stride % 4 != 0 ||
      frame.stride / 4 < static_cast<std::size_t>(frame.width) ||
      frame.size / frame.stride < static_cast<std::size_t>(frame.height) || !frame.data) {
    return {"the compositor gave a frame whose size does not fit its buffer"};
  }
  // framePoint knows only the eight wl_output transforms.
  if (frame.transform > 7) {
    return {"the output has an unknown transform " + std::to_string(frame.transform)};
  }
  CaptureResult result;
  switch (*layout) {
    case WordLayout::Rgb8:
      result.pixels = uprightPixels(frame, FromRgb8{});
      break;
    case WordLayout::Bgr8:
      result.pixels = uprightPixels(frame, FromBgr8{});
      break;
    case WordLayout::Rgb10:
      result.pixels = uprightPixels(frame, FromRgb10{});
      break;
    case WordLayout::Bgr10:
      result.pixels = uprightPixels(frame, FromBgr10{});
      break;
  }
  return result;
}

}  // namespace torvane
