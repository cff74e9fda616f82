/*
 * Gates each benchmark of the real program on the private test display and starts the program
 * under test there. prepare checks the environment through unusableDisplay, then whether the
 * BenchDisplay opened. Only after both pass does it label the run with the screen size, set the
 * desktop and park the pointer. launchShown calls screen.watch before starting the program, then
 * waits up to kAppearTimeout for a full-screen window.
 */
#include "program_setup.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace torvane {
namespace {

// Why the benchmarks cannot run here, or nothing when they can.
std::optional<std::string> unusableDisplay() {
  if (!std::getenv("DISPLAY")) {
    return "no X display (DISPLAY is unset): run inside scripts/with-display.sh with "
           "TORVANE_TEST_SCREEN=1920x1080x24";
  }
  // It moves the pointer and presses buttons: never on somebody's desktop.
  if (!std::getenv("TORVANE_TEST_WM_PID")) {
    return "runs only on the private display of scripts/with-display.sh";
  }
  return std::nullopt;
}

}  // namespace

bool shortMode() {
  const char* value = std::getenv("TORVANE_BENCH_SHORT");
  // An unset or empty variable, or exactly "0", keeps full length; any other value, such as "1" or
  // "yes", turns short mode on.
  return value && *value && std::string(value) != "0";
}

bool prepare(benchmark::State& state, BenchDisplay& screen) {
  if (const auto why = unusableDisplay()) {
    state.SkipWithError(why->c_str());
    return false;
  }
  if (!screen.usable()) {
    state.SkipWithError("cannot open the X display or it lacks the DAMAGE extension");
    return false;
  }
  state.SetLabel(std::to_string(screen.width) + "x" + std::to_string(screen.height));
  screen.setDesktop();
  // On a 1920x1080 screen the pointer rests at (1910, 1070), near the bottom-right corner.
  screen.moveMouse(screen.width - 10, screen.height - 10);
  return true;
}

double milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

std::unique_ptr<LaunchedProgram> launchShown(benchmark::State& state, BenchDisplay& screen,
                                             const std::vector<std::string>& argv) {
  screen.watch();
  auto program = std::make_unique<LaunchedProgram>(argv);
  if (!screen.waitForFullScreenWindow(kAppearTimeout)) {
    state.SkipWithError("no full-screen picture appeared within 20 s");
    return nullptr;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return program;
}

}  // namespace torvane
