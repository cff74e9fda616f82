#include "canvas/mix_mode.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvane {
namespace {

using M = MixMode;

struct ModeRow {
  MixMode mode;
  std::uint32_t first;   // pen 0xF0CC00 over 0x3C5AFF
  std::uint32_t second;  // pen 0x000000 over 0x123456
};

// In the order of the modes' numbers, 0 to 15.
constexpr ModeRow kModes[] = {
    {M::Black, 0xFF000000, 0xFF000000},      {M::NotMergePen, 0xFF032100, 0xFFEDCBA9},
    {M::MaskNotPen, 0xFF0C12FF, 0xFF123456}, {M::NotCopyPen, 0xFF0F33FF, 0xFFFFFFFF},
    {M::MaskPenNot, 0xFFC08400, 0xFF000000}, {M::Not, 0xFFC3A500, 0xFFEDCBA9},
    {M::XorPen, 0xFFCC96FF, 0xFF123456},     {M::NotMaskPen, 0xFFCFB7FF, 0xFFFFFFFF},
    {M::MaskPen, 0xFF304800, 0xFF000000},    {M::NotXorPen, 0xFF336900, 0xFFEDCBA9},
    {M::Nop, 0xFF3C5AFF, 0xFF123456},        {M::MergeNotPen, 0xFF3F7BFF, 0xFFFFFFFF},
    {M::CopyPen, 0xFFF0CC00, 0xFF000000},    {M::MergePenNot, 0xFFF3ED00, 0xFFEDCBA9},
    {M::MergePen, 0xFFFCDEFF, 0xFF123456},   {M::White, 0xFFFFFFFF, 0xFFFFFFFF},
};

// The span path is what drawLine uses; the per-pixel rule is the reference it must agree with.
TEST(MixModeTest, EverySpanAndPixelFollowsTheModeTable) {
  for (const ModeRow& row : kModes) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    EXPECT_EQ(mixPixel(row.mode, 0xFFF0CC00, 0xFF3C5AFF), row.first);
    EXPECT_EQ(mixPixel(row.mode, 0xFF000000, 0xFF123456), row.second);

    std::vector<std::uint32_t> span(37, 0xFF3C5AFF);
    mixSpan(spanMixFor(row.mode, 0xFFF0CC00), span.data(), static_cast<int>(span.size()));
    EXPECT_EQ(span, std::vector<std::uint32_t>(37, row.first));
    span.assign(5, 0xFF123456);
    mixSpan(spanMixFor(row.mode, 0xFF000000), span.data(), 3);
    EXPECT_EQ(span, (std::vector<std::uint32_t>{row.second, row.second, row.second, 0xFF123456,
                                                0xFF123456}));
  }
}

}  // namespace
}  // namespace torvane
