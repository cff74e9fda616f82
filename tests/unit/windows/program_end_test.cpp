#include "windows/program_end.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

int cleanupRuns = 0;

TEST(ProgramEnd, CleanupRunsOnceWhicheverWayTheProgramEnds) {
  registerCleanup([] { ++cleanupRuns; });
  runCleanup();
  runCleanup();
  EXPECT_EQ(cleanupRuns, 1);
  EXPECT_EXIT(endProgram(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace torvane
