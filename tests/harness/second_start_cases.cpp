#include "harness/second_start_cases.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "system/instance_names.h"

namespace torvane::e2e {

using namespace std::chrono_literals;

::testing::AssertionResult endsAsALaterStart(TorvaneProcess& later) {
  const auto exitCode = later.waitForExit(3s);
  if (!exitCode) return ::testing::AssertionFailure() << "the later start still runs";
  if (*exitCode != 0 || !later.standardError().empty()) {
    return ::testing::AssertionFailure()
           << "the later start ended with code " << *exitCode << ": " << later.standardError();
  }
  return ::testing::AssertionSuccess();
}

std::filesystem::path instanceSocket() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  const std::optional<std::string> folder =
      privateRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), temporaryRuntimeFolder());
  const std::optional<InstancePaths> paths =
      folder ? instancePaths(*folder,
                             displayKey(wayland != nullptr, wayland ? wayland : "", x11 ? x11 : ""))
             : std::nullopt;
  if (!paths) throw std::runtime_error("no folder for the program's instance socket");
  return paths->socket;
}

}  // namespace torvane::e2e
