#include "capture/wayland/kwin_raw_frame.h"

#include <cstring>

#include "formats/picture_limits.h"

namespace torvane {

namespace {

// QImage::Format numbers. The first three are native 32-bit words 0xAARRGGBB (little-endian here);
// the RGBA8888 ones are bytes in the order red, green, blue, alpha. A screen is opaque, so the
// premultiplied forms hold the same colours.
enum class Order { Word, Bytes };

std::optional<Order> orderOf(std::uint32_t format) {
  switch (format) {
    case 4:  // Format_RGB32
    case 5:  // Format_ARGB32
    case 6:  // Format_ARGB32_Premultiplied
      return Order::Word;
    case 16:  // Format_RGBX8888
    case 17:  // Format_RGBA8888
    case 18:  // Format_RGBA8888_Premultiplied
      return Order::Bytes;
    default:
      return std::nullopt;
  }
}

constexpr std::uint32_t kOpaque = 0xFF000000u;

}  // namespace

std::optional<std::size_t> kwinRawFrameBytes(const KWinRawFrame& frame) {
  if (!orderOf(frame.format) || !pictureSizeAllowed(frame.width, frame.height)) return std::nullopt;
  const std::uint64_t row = std::uint64_t{frame.width} * 4;
  // Rows are padded at most to a generous alignment, never by more than a row's width.
  if (frame.stride < row || frame.stride > 2 * row + 64) return std::nullopt;
  return static_cast<std::size_t>(std::uint64_t{frame.stride} * frame.height);
}

CaptureResult pixelsFromKWinRawFrame(const KWinRawFrame& frame, const std::uint8_t* data,
                                     std::size_t size) {
  const std::optional<std::size_t> expected = kwinRawFrameBytes(frame);
  if (!expected) return {"KWin announced a picture this program cannot read"};
  if (size != *expected) return {"KWin's picture was cut short"};
  const Order order = *orderOf(frame.format);
  CaptureResult result;
  RasterImage& image = result.pixels;
  image.width = static_cast<int>(frame.width);
  image.height = static_cast<int>(frame.height);
  image.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* from = data + static_cast<std::size_t>(y) * frame.stride;
    std::uint32_t* to = image.row(y);
    for (int x = 0; x < image.width; ++x, from += 4) {
      if (order == Order::Word) {
        std::uint32_t word;
        std::memcpy(&word, from, 4);
        to[x] = word | kOpaque;
      } else {
        to[x] = kOpaque | std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
      }
    }
  }
  return result;
}

}  // namespace torvane
