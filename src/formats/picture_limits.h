#pragma once

#include <cstdint>

namespace torvane {

// The budget of one picture decode. A real photo never reaches it: a 50-megapixel camera picture
// (8688 x 5792) decodes to 192 MiB, and even stored progressive with full-resolution colour its
// coefficients take 288 MiB; cameras and editors write at most a few dozen scans. A hostile file
// that claims more is refused before the large allocation.
//
// The decoded picture: 32768 pixels a side and 64 Mi pixels (256 MiB).
constexpr std::int64_t kMaxPictureSide = 32768;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} << 20;
// The decoder's own working memory beside the picture (a progressive JPEG's coefficients, a GIF's
// colour indices).
constexpr std::int64_t kMaxDecoderWorkingBytes = std::int64_t{320} << 20;
// Scans of one JPEG; each costs a pass over all coefficients.
constexpr int kMaxJpegScans = 100;
// A picture file read whole: the largest uncompressed picture the pixel budget allows, with room
// for its headers.
constexpr std::int64_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + (std::int64_t{1} << 20);

constexpr bool pictureSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// What one decode took, as the decoder counts it while it goes: the pixels of the picture it
// allocated (0 when it refused before), the working memory it let its library take, the scans it
// read.
struct DecodeCost {
  std::int64_t picturePixels = 0;
  std::int64_t workingBytes = 0;
  int scans = 0;
};

constexpr bool decodeCostAllowed(const DecodeCost& cost) {
  return cost.picturePixels <= kMaxPicturePixels && cost.workingBytes <= kMaxDecoderWorkingBytes &&
         cost.scans <= kMaxJpegScans;
}

}  // namespace torvane
