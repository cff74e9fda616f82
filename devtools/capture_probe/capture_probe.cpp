// torvane_capture_probe screencopy|portal [--runs N] [--bound-ms N] [--out FILE.bmp]
// Captures the primary output N times, prints each capture's time and the median, and writes the
// last picture. The screencopy path runs with no Qt application at all, as the program may use it
// while Qt is still starting; the portal path gets the QGuiApplication it needs to know the
// screens.
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "capture/wayland/portal_capture.h"
#include "capture/wayland/screencopy_capture.h"
#include "formats/bmp_file.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: torvane_capture_probe screencopy|portal [--runs N] [--bound-ms N] "
               "[--out FILE.bmp]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string path = argv[1];
  if (path != "screencopy" && path != "portal") return usage();
  int runs = 1;
  std::chrono::milliseconds bound{5000};
  std::string out;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (!std::strcmp(argv[i], "--bound-ms")) {
      bound = std::chrono::milliseconds(std::atoi(argv[i + 1]));
    } else if (!std::strcmp(argv[i], "--out")) {
      out = argv[i + 1];
    } else {
      return usage();
    }
  }

  std::unique_ptr<QGuiApplication> app;
  if (path == "portal") app = std::make_unique<QGuiApplication>(argc, argv);

  std::vector<double> times;
  torvane::CaptureResult last;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    last = path == "portal" ? torvane::captureWithPortal(bound)
                            : torvane::captureWithScreencopy(bound);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (!last.error.empty()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), last.error.c_str());
      return 1;
    }
    times.push_back(took.count());
    std::printf("run %d: %.1f ms\n", i + 1, took.count());
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%s: %zu runs, median %.1f ms, min %.1f ms, max %.1f ms, %d x %d pixels\n",
              path.c_str(), sorted.size(), sorted[sorted.size() / 2], sorted.front(), sorted.back(),
              last.pixels.width, last.pixels.height);
  if (!out.empty()) {
    const torvane::Bytes file = torvane::encodeBmp(last.pixels);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }
  return 0;
}
