/*
 * Starts the program from a temporary folder, once through a symlink to the built binary and once
 * through a plain copy of it. The link must still reach a full-screen window. The copy must fail
 * with exit code 255, not crash, and name the missing library on standard error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "harness/torvane_process.h"
#include "x11/x_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The launcher finds the program's library beside the executable it really is.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the array holds the new folder's path afterwards.
    char pattern[] = "/tmp/torvane-launcher-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(Launcher, StartsThroughALinkFromAnotherFolder) {
  XSession x;
  const fs::path link = folder_ / "torvane";
  fs::create_symlink(TORVANE_BINARY, link);
  TorvaneProcess torvane({}, link.c_str());
  EXPECT_TRUE(x.waitForWindow(
      torvane.pid(),
      [&](const WindowInfo& w) {
        // A window the size of the primary monitor counts as the program having started.
        return w.width == x.primaryMonitor().width && w.height == x.primaryMonitor().height;
      },
      10s))
      << torvane.standardError();
}

TEST_F(Launcher, ACopyWithoutTheLibrarySaysSoAndFails) {
  const fs::path copy = folder_ / "torvane";
  fs::copy_file(TORVANE_BINARY, copy);
  TorvaneProcess torvane({}, copy.c_str());
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode);
  EXPECT_EQ(*exitCode, 255);
  EXPECT_FALSE(torvane.crashed());
  EXPECT_NE(torvane.standardError().find("libtorvane_program.so"), std::string::npos)
      << torvane.standardError();
}

}  // namespace
}  // namespace torvane::e2e
