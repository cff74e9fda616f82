#include "platform/wayland/shm_frame.h"

#include <cstring>
#include <vector>

#include "formats/bmp_file.h"

namespace torvane {

namespace {

// wl_shm format codes: the first two are special-cased by the protocol, the rest are DRM fourccs.
constexpr std::uint32_t kArgb8888 = 0;
constexpr std::uint32_t kXrgb8888 = 1;
constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
         static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24;
}
constexpr std::uint32_t kXbgr8888 = fourcc('X', 'B', '2', '4');
constexpr std::uint32_t kAbgr8888 = fourcc('A', 'B', '2', '4');

bool hasRedInLowByte(std::uint32_t format) { return format == kXbgr8888 || format == kAbgr8888; }

std::uint32_t swapRedAndBlue(std::uint32_t p) {
  return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

struct FramePoint {
  int x;
  int y;
};

// Where the upright picture's pixel (x, y) lies in a frame `w` by `h` rendered with `transform`
// (checked against grim on sway for all eight).
FramePoint framePoint(std::uint32_t transform, int x, int y, int w, int h) {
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

}  // namespace

bool isSupportedShmFormat(std::uint32_t format) {
  return format == kArgb8888 || format == kXrgb8888 || hasRedInLowByte(format);
}

CaptureResult bmpFromShmFrame(const ShmFrame& frame) {
  if (!isSupportedShmFormat(frame.format)) {
    return {{},
            "the compositor offered an unsupported pixel format " + std::to_string(frame.format)};
  }
  if (frame.width <= 0 || frame.height <= 0 || frame.stride % 4 != 0 ||
      frame.stride / 4 < static_cast<std::size_t>(frame.width) ||
      frame.size / frame.stride < static_cast<std::size_t>(frame.height) || !frame.data) {
    return {{}, "the compositor gave a frame whose size does not fit its buffer"};
  }
  if (frame.transform > 7) {
    return {{}, "the output has an unknown transform " + std::to_string(frame.transform)};
  }
  const auto* words = reinterpret_cast<const std::uint32_t*>(frame.data);
  const std::size_t strideWords = frame.stride / 4;
  // The usual case: rows already in the encoder's 0x??RRGGBB layout, top row first.
  if (!frame.yInverted && !hasRedInLowByte(frame.format) && frame.transform == 0) {
    return {encodeBmp(words, frame.width, frame.height, strideWords), {}};
  }
  const bool quarterTurn = frame.transform % 2 == 1;
  const int width = quarterTurn ? frame.height : frame.width;
  const int height = quarterTurn ? frame.width : frame.height;
  std::vector<std::uint32_t> upright(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* to = upright.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const FramePoint from = framePoint(frame.transform, x, y, frame.width, frame.height);
      const int row = frame.yInverted ? frame.height - 1 - from.y : from.y;
      const std::uint32_t p = words[static_cast<std::size_t>(row) * strideWords + from.x];
      to[x] = hasRedInLowByte(frame.format) ? swapRedAndBlue(p) : p;
    }
  }
  return {encodeBmp(upright.data(), width, height, static_cast<std::size_t>(width)), {}};
}

}  // namespace torvane
