#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "capture/wayland/screencopy_capture.h"
#include "capture/wayland/shm_frame.h"

namespace torvane {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::uint32_t kXrgb8888 = 1;
constexpr std::uint32_t kXbgr8888 = 0x34324258;

// The work done on our side once the compositor has copied a frame: the common layout, and the
// slowest one (channels swapped and rows upside down).
void BM_ShmFrameToPixels(benchmark::State& state) {
  const bool swappedAndInverted = state.range(0) != 0;
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(kWidth) * 4 * kHeight);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 7);
  const ShmFrame frame{memory.data(),
                       memory.size(),
                       swappedAndInverted ? kXbgr8888 : kXrgb8888,
                       kWidth,
                       kHeight,
                       static_cast<std::size_t>(kWidth) * 4,
                       swappedAndInverted};
  for (auto _ : state) {
    CaptureResult result = pixelsFromShmFrame(frame);
    benchmark::DoNotOptimize(result.pixels.pixels.data());
  }
}
BENCHMARK(BM_ShmFrameToPixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One whole capture on the compositor named by WAYLAND_DISPLAY (run it on a 1920x1080 output):
// connection, globals, frame, copy and conversion.
void BM_ScreencopyCapture(benchmark::State& state) {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("WAYLAND_DISPLAY is not set");
    return;
  }
  for (auto _ : state) {
    CaptureResult result = captureWithScreencopy(std::chrono::seconds(5));
    if (!result.error.empty()) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.pixels.pixels.data());
  }
}
BENCHMARK(BM_ScreencopyCapture)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
