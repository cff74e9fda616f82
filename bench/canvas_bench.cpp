/*
 * Measures the canvas's raster work against yardsticks: CanvasSurface against QPainter drawing the
 * same stroke on a 1920x1080 image, loading a screen-sized BMP as the background, encoding the
 * canvas back to BMP, and a memcpy of the same byte count. The canvases use NullHost, so no window
 * work is counted. A static OffscreenGui builds the QGuiApplication that QPainter needs before any
 * benchmark runs. The line benchmarks draw one segment of a fixed 4096-segment stroke per
 * iteration.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "canvas/canvas_surface.h"
#include "formats/bmp_file.h"
#include "null_canvas_host.h"

namespace torvane {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// QPainter wants a QGuiApplication; benchmark_main owns main(), so a static object makes one.
struct OffscreenGui {
  OffscreenGui() {
    // Set before the application is built, so Qt takes the offscreen platform and needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  // argc and argv are members so they live as long as the application that was given them.
  int argc = 1;
  char name[14] = "torvane_bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
};
const OffscreenGui gui;

struct Segment {
  int x1, y1, x2, y2;
};

// The same pseudo-random stroke for both painters: a polyline wandering over the screen, each
// segment starting where the last one ended, as a dragged pen draws it.
std::vector<Segment> stroke(int length) {
  std::vector<Segment> result;
  // A fixed seed gives every run and both painters the same path, drawn from a linear congruential
  // sequence.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  double x = kWidth / 2.0, y = kHeight / 2.0, angle = 0.0;
  for (int i = 0; i < 4096; ++i) {
    // next() % 1001 - 500 lies in -500..500, so the heading turns by at most 0.5 radians per
    // segment.
    angle += (static_cast<int>(next() % 1001) - 500) / 1000.0;
    double nx = x + length * std::cos(angle), ny = y + length * std::sin(angle);
    // Keeps a 100-pixel margin: an end that would leave it makes the segment head for the centre
    // instead.
    if (nx < 100 || nx > kWidth - 100 || ny < 100 || ny > kHeight - 100) {
      angle = std::atan2(kHeight / 2.0 - y, kWidth / 2.0 - x);  // turn back towards the middle
      nx = x + length * std::cos(angle);
      ny = y + length * std::sin(angle);
    }
    // Each segment starts at the previous end, rounded the same way, so the polyline has no gaps.
    result.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                      static_cast<int>(std::lround(nx)), static_cast<int>(std::lround(ny))});
    x = nx;
    y = ny;
  }
  return result;
}

// Arguments: segment length, pen width, mix mode (12 copy, 14 merge).
void BM_CanvasLine(benchmark::State& state) {
  NullHost host;
  CanvasSurface canvas(host);
  canvas.resize(kWidth, kHeight);
  // range(2) is cast straight to MixMode; lineArguments gives only 12 and 14.
  canvas.setPen(static_cast<int>(state.range(1)), 0x3366CC, static_cast<MixMode>(state.range(2)));
  const std::vector<Segment> strokes = stroke(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    // After 4096 iterations the stroke repeats over the image drawn so far.
    const Segment& s = strokes[i++ % strokes.size()];
    canvas.drawLine(s.x1, s.y1, s.x2, s.y2);
  }
  benchmark::DoNotOptimize(canvas.image().pixels.data());
  state.SetItemsProcessed(state.iterations());
}

void BM_QPainterLine(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(0xCC, 0x66, 0x33), static_cast<qreal>(state.range(1)), Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
  // Only 14 changes the composition; 12 keeps QPainter's default.
  if (state.range(2) == 14) painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  const std::vector<Segment> strokes = stroke(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const Segment& s = strokes[i++ % strokes.size()];
    painter.drawLine(s.x1, s.y1, s.x2, s.y2);
  }
  // The painter is ended before the bits are read, so all drawing has reached the image.
  painter.end();
  benchmark::DoNotOptimize(image.constBits());
  state.SetItemsProcessed(state.iterations());
}

void lineArguments(benchmark::internal::Benchmark* b) {
  // 2 lengths x 3 widths x 2 modes: 12 runs per painter.
  b->ArgNames({"length", "width", "mode"})->ArgsProduct({{10, 100}, {1, 15, 80}, {12, 14}});
}

BENCHMARK(BM_CanvasLine)->Apply(lineArguments);
BENCHMARK(BM_QPainterLine)->Apply(lineArguments);

// A full-screen 24-bit BMP such as the captured screen.
Bytes screenBmp() {
  RasterImage screen(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // Opaque alpha over a hash of x and y, computed in wrapping unsigned arithmetic.
    for (int x = 0; x < kWidth; ++x) screen.row(y)[x] = 0xFF000000u | (x * 2654435761u ^ y * 97u);
  }
  return encodeBmp(screen);
}

void BM_SetBackground(benchmark::State& state) {
  NullHost host;
  CanvasSurface canvas(host);
  canvas.resize(kWidth, kHeight);
  const Bytes file = screenBmp();
  for (auto _ : state) canvas.setBackground(file);
  // Each iteration counts the whole file: the 1920x1080x3 = 6,220,800 pixel bytes plus its header.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_SetBackground)->Unit(benchmark::kMicrosecond);

void BM_ExportImage(benchmark::State& state) {
  NullHost host;
  CanvasSurface canvas(host);
  canvas.resize(kWidth, kHeight);
  // The background is set once; only the encoding is timed.
  canvas.setBackground(screenBmp());
  std::size_t size = 0;
  for (auto _ : state) {
    const Bytes file = encodeBmp(canvas.image());
    // The last iteration's size drives the throughput figure.
    size = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ExportImage)->Unit(benchmark::kMicrosecond);

// The yardstick for both: copying a full-screen 24-bit BMP's worth of bytes.
void BM_MemcpyScreenBmp(benchmark::State& state) {
  const Bytes source = screenBmp();
  // The target is allocated outside the loop, so only the copy is timed.
  Bytes target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_MemcpyScreenBmp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torvane
