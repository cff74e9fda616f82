// Undo and redo in the real program, from the key to the screen: the paint roller sweeps the
// whole screen in one gesture, then Ctrl+Z and Ctrl+Shift+Z take turns. Meant for a 4K screen:
// TORVANE_TEST_SCREEN=3840x2160x24 scripts/with-display.sh torvane_bench
// --benchmark_filter=ProgramUndo
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "bench_display.h"
#include "launched_program.h"
#include "program_setup.h"
#include "sample_stats.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// Corners of the screen away from the palette in the middle: the undo has reached the screen when
// both have been drawn again.
constexpr int kCorner = 64;

void BM_ProgramUndoFullScreen(benchmark::State& state) {
  BenchDisplay screen;
  if (!prepare(state, screen)) return;
  const int rounds = shortMode() ? 2 : 10;
  for (auto _ : state) {
    const auto program = launchShown(state, screen, {TORVANE_BINARY});
    if (!program) break;
    screen.click((screen.width - kPaletteWidth) / 2 + kPaintCanX,
                 (screen.height - kPaletteHeight) / 2 + kPaintCanY);

    // One gesture over every pixel: rows of the 80-pixel roller, 60 pixels apart.
    screen.moveMouse(0, 0);
    screen.button(true);
    for (int y = 0; y < screen.height + 60; y += 60) {
      for (int x = 0; x <= screen.width; x += 240) {
        screen.moveMouse(std::min(x, screen.width - 1), std::min(y, screen.height - 1));
        std::this_thread::sleep_for(2ms);
      }
    }
    screen.button(false);
    std::this_thread::sleep_for(1s);

    std::vector<double> shown;
    int lost = 0;
    for (int i = 0; i < rounds; ++i) {
      screen.countDamage();
      const auto sent = Clock::now();
      if (i % 2 == 0) {
        screen.typeKey(XK_z, {XK_Control_L});
      } else {
        screen.typeKey(XK_z, {XK_Control_L, XK_Shift_L});
      }
      const auto deadline = sent + 2s;
      const auto first = screen.waitForDamageIn(0, 0, kCorner, kCorner, deadline);
      const auto last = screen.waitForDamageIn(screen.width - kCorner, screen.height - kCorner,
                                               kCorner, kCorner, deadline);
      if (first && last) {
        shown.push_back(milliseconds(std::max(*first, *last) - sent));
      } else {
        ++lost;
      }
      std::this_thread::sleep_for(300ms);
    }
    state.counters["key_to_screen_ms_p50"] = percentile(shown, 0.5);
    state.counters["key_to_screen_ms_max"] = percentile(shown, 1.0);
    state.counters["not_shown"] = lost;
    state.counters["resident_MB"] = program->residentMegabytes();
  }
}
BENCHMARK(BM_ProgramUndoFullScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
