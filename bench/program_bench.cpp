// The real program on the X display that scripts/with-display.sh starts: start-up latency,
// resident memory, CPU at rest, input-to-pixel latency while drawing, and CPU per mouse move while
// the paint can (the 80-pixel roller) drags. Meant for TORVANE_TEST_SCREEN=1920x1080x24.
//
// TORVANE_BENCH_RIVAL names another program to measure the same way in the same run, launches
// interleaved with Torvane's (for example "flameshot gui", which wants a session D-Bus), and
// TORVANE_BENCH_RIVAL_PEN_KEY the key that picks its freehand pen ("p"). Its figures are the
// counters that start with "rival_". TORVANE_BENCH_SHORT=1 cuts every span for a quick check.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_display.h"
#include "launched_program.h"
#include "program_setup.h"
#include "sample_stats.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

constexpr auto kRollerPace = 4ms;
// The brush drag of the latency benchmark: 8-pixel moves 15 ms apart.
constexpr int kBrushStep = 8;
constexpr auto kBrushPace = 15ms;
constexpr auto kDamageTimeout = 500ms;
// Around a brush segment: the 15-pixel brush, or a rival's pen, reaches this far past its ends.
constexpr int kSegmentReach = 16;

// A program to measure: Torvane itself or the rival named in the environment.
struct Subject {
  std::string prefix;  // of its counters
  std::vector<std::string> argv;
  std::optional<KeySym> penKey;  // picks its freehand pen; none when it starts with one
};

std::vector<Subject> subjects() {
  std::vector<Subject> list{{"", {TORVANE_BINARY}, std::nullopt}};
  const char* rival = std::getenv("TORVANE_BENCH_RIVAL");
  if (rival && *rival) {
    Subject other{"rival_", splitCommand(rival), std::nullopt};
    const char* key = std::getenv("TORVANE_BENCH_RIVAL_PEN_KEY");
    if (key && *key) other.penKey = XStringToKeysym(key);
    list.push_back(std::move(other));
  }
  return list;
}

// From exec to the map of the first full-screen window, to the moment the X server has drawn every
// pixel of the screen (the frozen picture is there), and to the map of the first smaller window
// (Torvane's palette: the program is ready for input). Then the resident memory one second after
// the start. Medians of several launches,
// each program's alternating with the others' so that a change in the machine's load hits both.
void BM_ProgramStartup(benchmark::State& state) {
  BenchDisplay screen;
  if (!prepare(state, screen)) return;
  const std::vector<Subject> programs = subjects();
  const int rounds = shortMode() ? 1 : 7;
  for (auto _ : state) {
    std::vector<std::vector<double>> mapped(programs.size());
    std::vector<std::vector<double>> painted(programs.size());
    std::vector<std::vector<double>> paletteShown(programs.size());
    std::vector<std::vector<double>> resident(programs.size());
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const std::size_t which = (turn + round) % programs.size();
        {
          screen.watch();
          const auto start = Clock::now();
          LaunchedProgram program(programs[which].argv);
          const auto shown = screen.waitForFullScreenWindow(kAppearTimeout);
          if (!shown) {
            state.SkipWithError("no full-screen picture appeared within 20 s");
            return;
          }
          mapped[which].push_back(milliseconds(shown->mapped - start));
          painted[which].push_back(milliseconds(shown->painted - start));
          if (const auto palette = screen.waitForSmallWindow(start + 1s)) {
            paletteShown[which].push_back(milliseconds(*palette - start));
          }
          std::this_thread::sleep_until(start + 1s);
          resident[which].push_back(program.residentMegabytes());
        }
        // The desktop comes back once the program is gone; that redraw must not count for the next.
        std::this_thread::sleep_for(300ms);
      }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const std::string& p = programs[i].prefix;
      state.counters[p + "mapped_ms"] = median(mapped[i]);
      state.counters[p + "painted_ms"] = median(painted[i]);
      if (!paletteShown[i].empty()) state.counters[p + "palette_ms"] = median(paletteShown[i]);
      state.counters[p + "resident_1s_MB"] = median(resident[i]);
    }
  }
}
BENCHMARK(BM_ProgramStartup)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time over a span with the pointer resting on the picture, clear of any palette.
void BM_ProgramAtRest(benchmark::State& state) {
  BenchDisplay screen;
  if (!prepare(state, screen)) return;
  const auto span = shortMode() ? 1s : 10s;
  for (auto _ : state) {
    for (const Subject& subject : subjects()) {
      screen.watch();
      LaunchedProgram program(subject.argv);
      if (!screen.waitForFullScreenWindow(kAppearTimeout)) {
        state.SkipWithError("no full-screen picture appeared within 20 s");
        return;
      }
      screen.moveMouse(screen.width / 4, screen.height / 4);
      std::this_thread::sleep_for(1s);
      const auto cpu = program.cpuTime();
      const auto start = Clock::now();
      std::this_thread::sleep_for(span);
      const double share = std::chrono::duration<double>(program.cpuTime() - cpu).count() /
                           std::chrono::duration<double>(Clock::now() - start).count();
      state.counters[subject.prefix + "rest_cpu_percent"] = 100 * share;
    }
  }
}
BENCHMARK(BM_ProgramAtRest)->Iterations(1)->Unit(benchmark::kMillisecond);

// A zigzag over the upper part of the screen, `step` pixels a move, clear of the centred palette.
std::vector<std::pair<int, int>> zigzag(int width, int height, int moves, int step) {
  std::vector<std::pair<int, int>> path;
  const int left = width / 20;
  const int right = width - width / 20;
  int x = left;
  int y = height / 10;
  while (static_cast<int>(path.size()) < moves) {
    path.emplace_back(x, y);
    x += step;
    if (x < left || x > right) {
      step = -step;
      x += 2 * step;
      y = y + 12 > height * 4 / 10 ? height / 10 : y + 12;
    }
  }
  return path;
}

// A brush drag of separate 8-pixel moves 15 ms apart. For each move: the time from sending the
// input to the first drawing report over the new segment, and the user-interface thread's time on
// a CPU and waiting for one between this move and the next (what the program spent on the move,
// its timer ticks included, and what the machine's load cost it).
void BM_ProgramDrawLatency(benchmark::State& state) {
  BenchDisplay screen;
  if (!prepare(state, screen)) return;
  const int moves = shortMode() ? 50 : 500;
  for (auto _ : state) {
    for (const Subject& subject : subjects()) {
      const auto program = launchShown(state, screen, subject.argv);
      if (!program) return;
      const auto path = zigzag(screen.width, screen.height, moves + 2, kBrushStep);
      // The moment the segment from path[i - 1] to path[i] showed.
      const auto segmentDrawn = [&](std::size_t i, Clock::time_point deadline) {
        const auto [x0, y0] = path[i - 1];
        const auto [x1, y1] = path[i];
        return screen.waitForDamageIn(
            std::min(x0, x1) - kSegmentReach, std::min(y0, y1) - kSegmentReach,
            std::abs(x1 - x0) + 2 * kSegmentReach, std::abs(y1 - y0) + 2 * kSegmentReach, deadline);
      };
      screen.moveMouse(path.front().first, path.front().second);
      // Torvane starts with the brush; a rival may need a key for its pen.
      if (subject.penKey) screen.typeKey(*subject.penKey);
      std::this_thread::sleep_for(100ms);
      screen.countDamage();
      // The session's first stroke: the press and the first move drawn, after whatever the
      // program does at its first touch.
      const auto pressed = Clock::now();
      screen.button(true);
      screen.moveMouse(path[1].first, path[1].second);
      const auto firstSegment = segmentDrawn(1, pressed + kDamageTimeout);
      std::this_thread::sleep_for(50ms);
      screen.countDamage();

      std::vector<double> latency;
      std::vector<double> running;
      std::vector<double> waiting;
      int lost = 0;
      const auto cpuBefore = program->cpuTime();
      auto previous = program->mainThreadTimes();
      for (std::size_t i = 2; i <= static_cast<std::size_t>(moves) + 1; ++i) {
        const auto sent = Clock::now();
        screen.moveMouse(path[i].first, path[i].second);
        const auto drawn = segmentDrawn(i, sent + kDamageTimeout);
        if (drawn) {
          latency.push_back(milliseconds(*drawn - sent));
        } else {
          ++lost;
        }
        std::this_thread::sleep_until(sent + kBrushPace);
        const auto now = program->mainThreadTimes();
        running.push_back(milliseconds(now.running - previous.running));
        waiting.push_back(milliseconds(now.waiting - previous.waiting));
        previous = now;
      }
      const double cpu = std::chrono::duration<double>(program->cpuTime() - cpuBefore).count();
      screen.button(false);

      const std::string& p = subject.prefix;
      if (firstSegment)
        state.counters[p + "first_stroke_ms"] = milliseconds(*firstSegment - pressed);
      state.counters[p + "resident_after_drawing_MB"] = program->residentMegabytes();
      state.counters[p + "latency_p50_ms"] = percentile(latency, 0.50);
      state.counters[p + "latency_p95_ms"] = percentile(latency, 0.95);
      state.counters[p + "latency_p99_ms"] = percentile(latency, 0.99);
      state.counters[p + "latency_max_ms"] = percentile(latency, 1.0);
      state.counters[p + "moves_not_drawn"] = lost;
      state.counters[p + "cpu_ms_per_move"] = 1000 * cpu / moves;
      state.counters[p + "ui_thread_ms_p50"] = percentile(running, 0.50);
      state.counters[p + "ui_thread_ms_p99"] = percentile(running, 0.99);
      state.counters[p + "ui_thread_ms_max"] = percentile(running, 1.0);
      state.counters[p + "ui_moves_over_3ms"] =
          double(std::count_if(running.begin(), running.end(), [](double ms) { return ms > 3; }));
      state.counters[p + "ui_wait_for_cpu_ms_p99"] = percentile(waiting, 0.99);
      state.counters[p + "ui_wait_for_cpu_ms_max"] = percentile(waiting, 1.0);
    }
  }
}
BENCHMARK(BM_ProgramDrawLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU at rest, then the roller dragged over separate XTest motions a few milliseconds apart so
// that the toolkit does not merge them. The CPU per move is the program's CPU time during the drag
// minus what it spends at rest over the same span.
void BM_ProgramRollerDrag(benchmark::State& state) {
  BenchDisplay screen;
  if (!prepare(state, screen)) return;
  const int moves = shortMode() ? 200 : 2000;
  for (auto _ : state) {
    const auto program = launchShown(state, screen, {TORVANE_BINARY});
    if (!program) break;
    const double residentAtStart = program->residentMegabytes();

    const auto restCpu = program->cpuTime();
    const auto restStart = Clock::now();
    std::this_thread::sleep_for(shortMode() ? 500ms : 2s);
    const double restShare = std::chrono::duration<double>(program->cpuTime() - restCpu).count() /
                             std::chrono::duration<double>(Clock::now() - restStart).count();

    screen.click((screen.width - kPaletteWidth) / 2 + kPaintCanX,
                 (screen.height - kPaletteHeight) / 2 + kPaintCanY);
    const auto path = zigzag(screen.width, screen.height, moves, 8);
    screen.moveMouse(path.front().first, path.front().second);
    std::this_thread::sleep_for(50ms);

    screen.countDamage();
    const auto dragCpu = program->cpuTime();
    const auto dragStart = Clock::now();
    screen.button(true);
    double residentHalfway = 0;
    for (int i = 0; i < moves; ++i) {
      screen.moveMouse(path[static_cast<std::size_t>(i)].first,
                       path[static_cast<std::size_t>(i)].second);
      std::this_thread::sleep_for(kRollerPace);
      if (i == moves / 2) residentHalfway = program->residentMegabytes();
    }
    screen.button(false);
    std::this_thread::sleep_for(200ms);  // the last moves are handled
    const double dragWall = std::chrono::duration<double>(Clock::now() - dragStart).count();
    const double dragSeconds =
        std::chrono::duration<double>(program->cpuTime() - dragCpu).count() - restShare * dragWall;
    const double residentAfter = program->residentMegabytes();
    const int updates = screen.countDamage();

    state.counters["cpu_ms_per_move"] = 1000 * dragSeconds / moves;
    // About one per move when every move is handled and drawn on its own, none merged.
    state.counters["screen_updates_per_move"] = double(updates) / moves;
    state.counters["resident_start_MB"] = residentAtStart;
    state.counters["resident_after_moves_MB"] = residentAfter;
    state.counters["resident_growth_second_half_MB"] = residentAfter - residentHalfway;
  }
}
BENCHMARK(BM_ProgramRollerDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
