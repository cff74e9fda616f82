// Heap in use while the user arms and prints one large custom stamp after another: the store must
// keep only the armed or last-printed one, so the figure stays flat.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/app_state.h"
#include "formats/bmp_file.h"
#include "null_canvas_host.h"
#include "tools/gesture_handlers.h"

namespace torvane {
namespace {

constexpr int kStamps = 50;
constexpr int kStampWidth = 3000;  // a 6-megapixel photo: 18 MB as a file, 24 MB decoded
constexpr int kStampHeight = 2000;

class OnePath : public GestureDialogs {
 public:
  explicit OnePath(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> inputBox(std::string_view, std::string_view) override { return {}; }
  std::optional<FontChoice> chooseFont() override { return {}; }
  std::optional<std::string> choosePictureFile(std::string_view, std::string_view) override {
    return path_;
  }

 private:
  std::string path_;
};

// The stamp's sound is not what this measures.
class Silence : public SoundPlayer {
 public:
  void prepare(ByteView, bool) override {}
  bool play(ByteView, bool) override { return true; }
  void stop() override {}
};

double heapInUseMiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

double residentMiB() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1 << 20);
}

void writeStamp(const std::string& path, int n) {
  // A different colour each time: different bytes, a different picture.
  const Bytes file =
      encodeBmp(RasterImage(kStampWidth, kStampHeight, 0xFF000000u | (n * 0x050301u)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

void BM_FiftyLargeCustomStamps(benchmark::State& state) {
  char pattern[] = "/tmp/torvane-bench-stamp-XXXXXX";
  close(mkstemp(pattern));
  const std::string path = pattern;
  for (auto _ : state) {
    NullHost host;
    CanvasSurface canvas(host);
    canvas.resize(1920, 1080);
    OnePath dialogs(path);
    Silence silence;
    EffectTimer timer([] {});
    const SharedBytes frozenScreen;
    GestureHandlers handlers(
        canvas, timer, dialogs, silence, [] { return ScreenPoint{}; }, frozenScreen);
    appState() = AppState{};
    appState().currentTool = Stamp;
    handlers.applyTool();
    double afterFirst = 0;
    double peak = 0;
    for (int n = 0; n < kStamps; ++n) {
      state.PauseTiming();
      writeStamp(path, n);
      state.ResumeTiming();
      handlers.rightRelease(0, 0);  // choose the file: armed
      handlers.leftPress(100, 100);
      handlers.leftRelease(100, 100);  // printed, and the last-printed stamp
      const double heap = heapInUseMiB();
      if (n == 0) afterFirst = heap;
      peak = std::max(peak, heap);
    }
    state.counters["heap_after_1_MiB"] = afterFirst;
    state.counters["heap_after_50_MiB"] = heapInUseMiB();
    state.counters["heap_peak_MiB"] = peak;
    state.counters["rss_after_50_MiB"] = residentMiB();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_FiftyLargeCustomStamps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
