// The real program in the Wayland session that scripts/with-wayland.sh starts: from exec until
// the compositor has presented the first frame of the full-screen overlay, drawn whole (the frozen
// picture with the palette on it), for each capture path. The program logs its Wayland messages
// (WAYLAND_DEBUG=client) into a pipe; the frame callback of its first full-size buffer tells when
// that frame reached the screen. Meant for TORVANE_WAYLAND_SIZE=1920x1080, or for
// scripts/with-kde.sh --size 1920x1080, where KWin's own screenshot stands in for screencopy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launched_program.h"
#include "wayland_first_frame.h"

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kLaunches = 7;
constexpr auto kFrameBound = 10s;
// The desktop comes back once the program is gone; that redraw must not overlap the next start.
constexpr auto kSettle = 300ms;

// The program with its Wayland log on a pipe, in a process group of its own, killed at the end.
class LoggedProgram {
 public:
  LoggedProgram(const std::vector<std::string>& command, const std::string& capture) {
    int ends[2];
    // Close-on-exec: the child keeps only the copy made its standard error.
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    SpawnOptions options{.standardError = ends[1],
                         .environment = {{"WAYLAND_DEBUG", "client"}},
                         .ownProcessGroup = true};
    // KWin's own screenshot is what the program chooses by itself where screencopy is missing.
    if (!capture.empty() && capture != "kwin") {
      options.environment["TORVANE_WAYLAND_CAPTURE"] = capture;
    }
    // The stamp the log is compared with, taken right before the program is started.
    startedAt = wallClockStampMicroseconds();
    pid_ = spawnProgram(command, options);
    close(ends[1]);
    log_ = ends[0];
  }
  ~LoggedProgram() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (log_ >= 0) close(log_);
  }
  LoggedProgram(const LoggedProgram&) = delete;
  LoggedProgram& operator=(const LoggedProgram&) = delete;

  // Microseconds from exec to the first full frame on the screen, or nothing if the log ends
  // or `bound` passes first.
  std::optional<double> waitForFirstFullFrame(Clock::duration bound) {
    if (log_ < 0 || pid_ <= 0) return std::nullopt;
    FirstFullFrame frame;
    std::string pending;
    char chunk[65536];
    const auto deadline = Clock::now() + bound;
    while (true) {
      const auto wait =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (wait <= 0ms) return std::nullopt;
      pollfd entry{log_, POLLIN, 0};
      if (poll(&entry, 1, static_cast<int>(wait.count())) <= 0) continue;
      const ssize_t got = read(log_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      pending.append(chunk, static_cast<std::size_t>(got));
      std::size_t start = 0;
      for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
           start = end + 1) {
        if (frame.feed(std::string_view(pending).substr(start, end - start))) {
          return static_cast<double>(static_cast<std::uint32_t>(frame.presentedAt - startedAt));
        }
      }
      pending.erase(0, start);
    }
  }

  std::uint32_t startedAt = 0;

 private:
  pid_t pid_ = -1;
  int log_ = -1;
};

// Why the benchmarks cannot run here, or nothing when they can.
std::optional<std::string> unusableSession(const std::string& capture) {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) {
    return "no Wayland session (WAYLAND_DISPLAY is unset): run inside scripts/with-wayland.sh "
           "--size 1920x1080";
  }
  // It covers the screen: never on somebody's desktop. scripts/with-kde.sh runs KWin, which has
  // its own screenshot and KDE's portal but no screencopy.
  if (std::getenv("TORVANE_KDE_SIZE")) {
    if (capture == "screencopy") return "KWin offers no screencopy";
    return std::nullopt;
  }
  if (capture == "kwin") return "runs only in the KDE session of scripts/with-kde.sh";
  const char* screencopy = std::getenv("TORVANE_WAYLAND_SCREENCOPY");
  const char* portal = std::getenv("TORVANE_WAYLAND_PORTAL");
  if (!screencopy || !portal) return "runs only in the private session of scripts/with-wayland.sh";
  if (capture == "screencopy" && std::string_view(screencopy) != "1") {
    return "the session offers no screencopy";
  }
  if (capture == "portal" && std::string_view(portal) != "1") {
    return "the session runs no Screenshot portal";
  }
  return std::nullopt;
}

// Launches the command kLaunches times; the iteration's time is the median, with the extremes
// beside it, as the machine may be shared.
void measureStarts(benchmark::State& state, const std::vector<std::string>& command,
                   const std::string& capture, const std::string& label) {
  if (const auto why = unusableSession(capture)) {
    state.SkipWithError(why->c_str());
    return;
  }
  const char* size = std::getenv("TORVANE_KDE_SIZE");
  if (!size) size = std::getenv("TORVANE_WAYLAND_SIZE");
  state.SetLabel(std::string(size ? size : "") + " " + label);
  for (auto _ : state) {
    std::vector<double> seconds;
    for (int launch = 0; launch < kLaunches; ++launch) {
      std::optional<double> micros;
      {
        LoggedProgram program(command, capture);
        micros = program.waitForFirstFullFrame(kFrameBound);
      }
      if (!micros) {
        state.SkipWithError("no full-screen frame was presented within 10 s");
        return;
      }
      seconds.push_back(*micros / 1e6);
      std::this_thread::sleep_for(kSettle);
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.SetIterationTime(median);
    state.counters["min_ms"] = 1000 * seconds.front();
    state.counters["median_ms"] = 1000 * median;
    state.counters["max_ms"] = 1000 * seconds.back();
    state.counters["launches"] = static_cast<double>(seconds.size());
  }
}

void BM_ProgramStartWayland(benchmark::State& state, const char* capture) {
  measureStarts(state, {TORVANE_BINARY}, capture, capture);
}
BENCHMARK_CAPTURE(BM_ProgramStartWayland, screencopy, "screencopy")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramStartWayland, portal, "portal")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramStartWayland, kwin, "kwin")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Another program measured the same way, for comparison: TORVANE_BENCH_OTHER_PROGRAM holds its
// command line (words split at spaces). Skipped when unset.
void BM_OtherProgramStartWayland(benchmark::State& state) {
  const char* other = std::getenv("TORVANE_BENCH_OTHER_PROGRAM");
  if (!other || !*other) {
    state.SkipWithError("TORVANE_BENCH_OTHER_PROGRAM is unset");
    return;
  }
  std::vector<std::string> command;
  std::istringstream words(other);
  for (std::string word; words >> word;) command.push_back(word);
  measureStarts(state, command, {}, other);
}
BENCHMARK(BM_OtherProgramStartWayland)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
