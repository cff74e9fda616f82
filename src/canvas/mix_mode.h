#pragma once

#include <cstdint>

namespace torvane {

// How a pen pixel P combines with the pixel D under it, bitwise on the 24 colour bits.
enum class MixMode : int {
  Black = 0,
  NotMergePen = 1,
  MaskNotPen = 2,
  NotCopyPen = 3,
  MaskPenNot = 4,
  Not = 5,
  XorPen = 6,
  NotMaskPen = 7,
  MaskPen = 8,
  NotXorPen = 9,
  Nop = 10,
  MergeNotPen = 11,
  CopyPen = 12,
  MergePenNot = 13,
  MergePen = 14,
  White = 15,
};

// The mode's result for one pixel; pixels are 0xFFRRGGBB and the result keeps alpha 0xFF.
std::uint32_t mixPixel(MixMode mode, std::uint32_t pen, std::uint32_t under);

// Every mode is, for a fixed pen, new = (under AND keep) XOR flip on each bit; working that out
// once per call lets one loop serve all sixteen modes.
struct SpanMix {
  std::uint32_t keep = 0;
  std::uint32_t flip = 0;
};

SpanMix spanMixFor(MixMode mode, std::uint32_t pen);
void mixSpan(const SpanMix& mix, std::uint32_t* pixels, int count);

}  // namespace torvane
