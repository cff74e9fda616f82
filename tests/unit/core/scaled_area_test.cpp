/*
 * Checks the two conversions between logical units and physical pixels at a given scale. Each
 * rounds outward so the result covers the whole input: physicalAreaCovering multiplies by the
 * scale and logicalAreaCovering divides by it. Each case gives a scale, an input Rect and the
 * expected Rect, and an empty input must give an all-zero Rect.
 */
#include "core/scaled_area.h"

#include <gtest/gtest.h>

#include <ostream>

namespace torvane {
namespace {

struct AreaCase {
  const char* name;
  double scale;
  Rect given;
  Rect expected;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

// Compares field by field, so a failure names the coordinate that differs.
void expectArea(const Rect& got, const Rect& expected) {
  EXPECT_EQ(got.x, expected.x);
  EXPECT_EQ(got.y, expected.y);
  EXPECT_EQ(got.width, expected.width);
  EXPECT_EQ(got.height, expected.height);
}

class PhysicalArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PhysicalArea, CoversEveryPixelOfTheLogicalArea) {
  expectArea(physicalAreaCovering(GetParam().given, GetParam().scale), GetParam().expected);
}

// Cases are named by index because their names hold spaces and commas, which gtest does not accept
// in test names. At 1.5, {1, 3, 1, 1} spans 1.5 to 3 across and 4.5 to 6 down; flooring the start
// and ceiling the end gives {1, 4, 2, 2}. Left of the origin, x -4.5 floors to -5, not -4.
INSTANTIATE_TEST_SUITE_P(
    Scales, PhysicalArea,
    ::testing::Values(
        AreaCase{"one", 1, {3, 4, 5, 6}, {3, 4, 5, 6}},
        AreaCase{"two", 2, {3, 4, 5, 6}, {6, 8, 10, 12}},
        // Odd units start and end inside a pixel: both pixels are covered.
        AreaCase{"one and a half, odd", 1.5, {1, 3, 1, 1}, {1, 4, 2, 2}},
        AreaCase{"one and a half, even", 1.5, {2, 4, 2, 2}, {3, 6, 3, 3}},
        // 1024 pixels are 682.67 units, which the toolkit makes 683: one pixel more.
        AreaCase{"one and a half, whole screen", 1.5, {0, 0, 683, 512}, {0, 0, 1025, 768}},
        AreaCase{"one and a half, left of the origin", 1.5, {-3, -1, 1, 1}, {-5, -2, 2, 2}},
        AreaCase{"empty", 2, {5, 5, 0, 4}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

class LogicalArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(LogicalArea, CoversEveryUnitThePixelsTouch) {
  expectArea(logicalAreaCovering(GetParam().given, GetParam().scale), GetParam().expected);
}

// Division rounds outward the same way. At 1.5 the pixel {1, 2, 1, 1} spans 0.67 to 1.33 units
// across, so units 0 and 1, and 1.33 to 2 down, so unit 1 only, giving {0, 1, 2, 1}. A height of
// -1 counts as empty, like a width of 0.
INSTANTIATE_TEST_SUITE_P(
    Scales, LogicalArea,
    ::testing::Values(
        AreaCase{"one", 1, {3, 4, 5, 6}, {3, 4, 5, 6}},
        AreaCase{"two, even", 2, {4, 6, 2, 4}, {2, 3, 1, 2}},
        // One odd pixel lies inside one unit; a pixel pair across a unit edge touches two.
        AreaCase{"two, one odd pixel", 2, {5, 7, 1, 1}, {2, 3, 1, 1}},
        AreaCase{"two, across a unit edge", 2, {5, 7, 2, 2}, {2, 3, 2, 2}},
        AreaCase{"one and a half, one pixel", 1.5, {1, 2, 1, 1}, {0, 1, 2, 1}},
        AreaCase{"one and a half, on unit edges", 1.5, {3, 6, 3, 3}, {2, 4, 2, 2}},
        AreaCase{"one and a half, whole screen", 1.5, {0, 0, 1024, 768}, {0, 0, 683, 512}},
        AreaCase{"one and a half, left of the origin", 1.5, {-4, -1, 1, 1}, {-3, -1, 1, 1}},
        AreaCase{"empty", 1.5, {5, 5, 3, -1}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace torvane
