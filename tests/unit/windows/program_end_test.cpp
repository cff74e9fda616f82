/*
 * Checks that endProgram ends the whole process with the given exit code.
 */
#include "windows/program_end.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(ProgramEnd, EndsTheProcessWithTheGivenCode) {
  EXPECT_EXIT(endProgram(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace torvane
