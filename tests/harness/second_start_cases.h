#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "harness/torvane_process.h"

namespace torvane::e2e {

// A later start on the display of a running program: it hands over to that program and ends with
// code 0 within a few seconds, having printed nothing.
::testing::AssertionResult endsAsALaterStart(TorvaneProcess& later);

// The socket by which a running program on this test's display is found: Wayland's display where
// the test runs on one, the X display otherwise.
std::filesystem::path instanceSocket();

// A program killed outright leaves its lock file and socket behind; the next start runs as the
// first, and a start after that one finds it. `start` starts the program the desktop's way and
// returns a driver of it that has its `process()`.
template <typename StartProgram>
void expectAStartAfterAKilledProgramRunsAsTheFirst(const StartProgram& start) {
  using namespace std::chrono_literals;
  {
    const auto killed = start();
    ASSERT_EQ(kill(killed->process().pid(), SIGKILL), 0);
    ASSERT_TRUE(killed->process().waitForExit(5s));
  }
  ASSERT_TRUE(std::filesystem::exists(instanceSocket())) << "no socket left behind to replace";

  const auto next = start();
  EXPECT_FALSE(next->process().waitForExit(500ms)) << next->process().standardError();
  TorvaneProcess later(std::map<std::string, std::string>{{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_TRUE(endsAsALaterStart(later)) << "the program after the killed one does not listen";
  EXPECT_FALSE(next->process().waitForExit(0ms));
}

}  // namespace torvane::e2e
