#include <benchmark/benchmark.h>

#include <cstdint>

#include "canvas/canvas_surface.h"
#include "canvas/undo_history.h"
#include "formats/bmp_file.h"
#include "null_canvas_host.h"

namespace torvane {
namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// A screen where no tile is of one colour: the most an undo can have to put back.
RasterImage noise(std::uint32_t seed) {
  RasterImage image(kWidth, kHeight);
  std::uint32_t state = seed;
  for (std::uint32_t& pixel : image.pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = 0xFF000000u | (state >> 8);
  }
  return image;
}

// Undoes and redoes the canvas's last gesture in turn; the time of each.
void undoAndRedo(benchmark::State& state, CanvasSurface& canvas) {
  for (auto _ : state) {
    canvas.undo();
    canvas.redo();
  }
  state.counters["ms_per_undo"] =
      benchmark::Counter(static_cast<double>(state.iterations() * 2) / 1000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Undo, then redo, of a wash of the whole 4K canvas: each is one full-screen swap of tiles.
void BM_UndoFullScreen4K(benchmark::State& state) {
  NullHost host;
  CanvasSurface canvas(host);
  canvas.adoptImage(noise(1));
  canvas.setBackground(encodeBmp(noise(2)));
  undoAndRedo(state, canvas);
}
BENCHMARK(BM_UndoFullScreen4K)->Unit(benchmark::kMillisecond);

// Undo, then redo, of the paint roller over the whole 4K canvas: the tiles change form, each
// of one colour after the gesture and not before it.
void BM_UndoFullScreenPaint4K(benchmark::State& state) {
  NullHost host;
  CanvasSurface canvas(host);
  canvas.adoptImage(noise(1));
  canvas.setPen(80, 0, MixMode::CopyPen);
  canvas.beginGesture();
  for (int y = 0; y < kHeight + 60; y += 60) canvas.drawLine(0, y, kWidth - 1, y);
  canvas.endGesture();
  undoAndRedo(state, canvas);
}
BENCHMARK(BM_UndoFullScreenPaint4K)->Unit(benchmark::kMillisecond);

// What the history holds after 100 full-screen gestures at 4K, and how many of them it keeps:
// washes of a picture with no flat tile, the worst case, and strokes of the paint roller across
// half the screen.
void BM_HistoryAfterHundredGestures4K(benchmark::State& state) {
  const bool washes = state.range(0) == 0;
  RasterImage image = noise(1);
  for (auto _ : state) {
    UndoHistory history;
    for (int i = 0; i < 100; ++i) {
      history.beginGesture(image);
      if (washes) {
        history.aboutToChange(image, {0, 0, kWidth, kHeight});
        image.pixels[static_cast<std::size_t>(i) * 4099] ^= 1;
      } else {
        const int y = 100 + (i % 20) * 100;
        history.aboutToChange(image, {100, y, 1920, 80});
        for (int row = y; row < y + 80; ++row) std::fill_n(image.row(row) + 100, 1920, 0xFF000000u);
      }
      history.endGesture();
    }
    state.counters["history_MiB"] = static_cast<double>(history.bytes()) / (1 << 20);
    state.counters["gestures_kept"] = static_cast<double>(history.undoCount());
  }
  state.SetLabel(washes ? "washes" : "roller strokes");
}
BENCHMARK(BM_HistoryAfterHundredGestures4K)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
