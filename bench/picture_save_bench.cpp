#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/png_file.h"
#include "formats/bmp_file.h"
#include "system/atomic_file.h"

namespace torvane {
namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// A desktop-like picture: a smooth gradient behind flat window areas, and bands of noisy pixels
// where text would be, the part that compresses worst.
RasterImage desktopLikePicture() {
  RasterImage image(kWidth, kHeight);
  std::uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y) {
    std::uint32_t* row = image.row(y);
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const bool window = x % 1200 > 100 && y % 900 > 80;
      const bool text = window && y % 24 < 12 && x % 1200 < 900;
      const std::uint32_t gradient = (x * 255 / kWidth) << 16 | (y * 255 / kHeight) << 8 | 0x80;
      row[x] = 0xFF000000u | (text ? (seed >> 8 & 0xFFFFFF) : window ? 0xF0F0F0u : gradient);
    }
  }
  return image;
}

// The camera's save: the picture encoded, then written through the atomic write.
void savePicture(benchmark::State& state, Bytes (*encode)(const RasterImage&)) {
  const RasterImage image = desktopLikePicture();
  char folder[] = "/tmp/torvane-save-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(folder) + "/shot";
  std::size_t size = 0;
  for (auto _ : state) {
    const Bytes bytes = encode(image);
    if (bytes.empty() || !writeFile(path, bytes)) state.SkipWithError("the save failed");
    size = bytes.size();
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
  unlink(path.c_str());
  rmdir(folder);
}

void BM_SavePicture3840x2160Bmp(benchmark::State& state) {
  savePicture(state, [](const RasterImage& image) { return encodeBmp(image); });
}
BENCHMARK(BM_SavePicture3840x2160Bmp)->Unit(benchmark::kMillisecond);

void BM_SavePicture3840x2160Png(benchmark::State& state) { savePicture(state, encodePng); }
BENCHMARK(BM_SavePicture3840x2160Png)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
