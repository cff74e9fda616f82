#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_display.h"
#include "launched_program.h"

namespace torvane {

// What the benchmarks of the real program share: where the palette opens its paint can, how long
// a start may take, and the display they may drive.

inline constexpr int kPaletteWidth = 342;
inline constexpr int kPaletteHeight = 103;
// The paint can's button on the palette's first page, which is current at start: client area at
// (3, 25), toolbar at (8, 24) in it, third 40-pixel button.
inline constexpr int kPaintCanX = 3 + 8 + 2 * 40 + 20;
inline constexpr int kPaintCanY = 25 + 24 + 20;
inline constexpr std::chrono::seconds kAppearTimeout{20};

// TORVANE_BENCH_SHORT=1: every span cut for a quick check.
bool shortMode();

// Skips the benchmark unless it runs on the private display of scripts/with-display.sh; there,
// sets the known desktop and parks the pointer in a corner.
bool prepare(benchmark::State& state, BenchDisplay& screen);

double milliseconds(Clock::duration span);

// Starts argv on the watched display and waits until its full-screen picture shows, then half a
// second more for the start's own work to end. Null, with the benchmark marked as failed, when no
// picture shows within kAppearTimeout.
std::unique_ptr<LaunchedProgram> launchShown(benchmark::State& state, BenchDisplay& screen,
                                             const std::vector<std::string>& argv);

}  // namespace torvane
