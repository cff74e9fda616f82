/*
 * Checks how a later start of the program ends, and finds the socket that the running program
 * listens on for this display.
 */
#include "harness/second_start_cases.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "system/single_instance.h"

namespace torvane::e2e {

using namespace std::chrono_literals;

::testing::AssertionResult endsAsALaterStart(TorvaneProcess& later) {
  const auto exitCode = later.waitForExit(3s);
  if (!exitCode) return ::testing::AssertionFailure() << "the later start still runs";
  // Anything written to standard error fails the check, even with exit code 0.
  if (*exitCode != 0 || !later.standardError().empty()) {
    return ::testing::AssertionFailure()
           << "the later start ended with code " << *exitCode << ": " << later.standardError();
  }
  return ::testing::AssertionSuccess();
}

std::filesystem::path instanceSocket() {
  std::string problem;
  // A set WAYLAND_DISPLAY selects the Wayland paths; when no paths can be made, the problem text
  // becomes the exception's message.
  const std::optional<InstancePaths> paths =
      displayInstancePaths(std::getenv("WAYLAND_DISPLAY") != nullptr, problem);
  if (!paths) throw std::runtime_error(problem);
  return paths->socket;
}

}  // namespace torvane::e2e
