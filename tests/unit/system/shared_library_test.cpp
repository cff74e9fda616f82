#include "system/shared_library.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

struct MathTable {
  double (*cos)(double) = nullptr;
  double (*sqrt)(double) = nullptr;
};

TEST(SharedLibrary, BindsEveryFunctionOfATableWithTheirDeclaredTypes) {
  MathTable math;
  ASSERT_TRUE(
      bindFunctions(openSharedLibrary("libm.so.6"), {{"cos", math.cos}, {"sqrt", math.sqrt}}));
  EXPECT_EQ(math.cos(0), 1);
  EXPECT_EQ(math.sqrt(16), 4);
}

// A table with a gap must not be used: the caller then goes without the library.
TEST(SharedLibrary, AMissingFunctionOrLibraryFailsTheTable) {
  MathTable math;
  EXPECT_FALSE(bindFunctions(openSharedLibrary("libm.so.6"),
                             {{"cos", math.cos}, {"torvane_no_such_function", math.sqrt}}));
  EXPECT_FALSE(
      bindFunctions(openSharedLibrary("libtorvane-no-such-library.so.0"), {{"cos", math.cos}}));
  EXPECT_EQ(openSharedLibrary("libtorvane-no-such-library.so.0"), nullptr);
}

}  // namespace
}  // namespace torvane
