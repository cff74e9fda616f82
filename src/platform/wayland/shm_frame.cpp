#include "platform/wayland/shm_frame.h"

#include <cstring>
#include <vector>

#include "formats/bmp_file.h"

namespace torvane {

namespace {

// wl_shm format codes: the first two are special-cased by the protocol, the rest are DRM fourccs.
constexpr std::uint32_t kArgb8888 = 0;
constexpr std::uint32_t kXrgb8888 = 1;
// Packs the four characters with the first one in the lowest byte, so that fourcc('X', 'B', '2',
// '4') has 'X' in bits 0 to 7.
constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
         static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24;
}
constexpr std::uint32_t kXbgr8888 = fourcc('X', 'B', '2', '4');
constexpr std::uint32_t kAbgr8888 = fourcc('A', 'B', '2', '4');

bool hasRedInLowByte(std::uint32_t format) { return format == kXbgr8888 || format == kAbgr8888; }

std::uint32_t swapRedAndBlue(std::uint32_t p) {
  // Keeps alpha and green and exchanges bytes 0 and 2: 0x11223344 becomes 0x11443322.
  return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

}  // namespace

bool isSupportedShmFormat(std::uint32_t format) {
  return format == kArgb8888 || format == kXrgb8888 || hasRedInLowByte(format);
}

CaptureResult bmpFromShmFrame(const ShmFrame& frame) {
  if (!isSupportedShmFormat(frame.format)) {
    return {{},
            "the compositor offered an unsupported pixel format " + std::to_string(frame.format)};
  }
  // The stride must be whole words and must hold one row, and the buffer must hold height strides.
  // For example, width 100 with stride 400 and size 39999 holds only 99 rows, so a height of 100
  // is refused.
  if (frame.width <= 0 || frame.height <= 0 || frame.stride % 4 != 0 ||
      frame.stride / 4 < static_cast<std::size_t>(frame.width) ||
      frame.size / frame.stride < static_cast<std::size_t>(frame.height) || !frame.data) {
    return {{}, "the compositor gave a frame whose size does not fit its buffer"};
  }
  const auto* words = reinterpret_cast<const std::uint32_t*>(frame.data);
  const std::size_t strideWords = frame.stride / 4;
  // The usual case: rows already in the encoder's 0x??RRGGBB layout, top row first.
  if (!frame.yInverted && !hasRedInLowByte(frame.format)) {
    // encodeBmp takes the stride in words, so padding at the end of each row is skipped.
    return {encodeBmp(words, frame.width, frame.height, strideWords), {}};
  }
  const std::size_t width = static_cast<std::size_t>(frame.width);
  std::vector<std::uint32_t> upright(width * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    // For a frame stored bottom row first, with height 3, output row 0 comes from source row 2.
    const int sourceRow = frame.yInverted ? frame.height - 1 - y : y;
    const std::uint32_t* from = words + sourceRow * strideWords;
    std::uint32_t* to = upright.data() + y * width;
    if (hasRedInLowByte(frame.format)) {
      for (std::size_t x = 0; x < width; ++x) to[x] = swapRedAndBlue(from[x]);
    } else {
      // Only width words are copied, so the packed buffer's stride is width.
      std::memcpy(to, from, width * 4);
    }
  }
  return {encodeBmp(upright.data(), frame.width, frame.height, width), {}};
}

}  // namespace torvane
