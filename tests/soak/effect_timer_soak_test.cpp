#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "tools/tool_catalogue.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// Measured from after a short warm-up of both tools, which loads the audio libraries, opens the
// output and decodes the pictures once; a leak of even one bullet hole per tick exceeds these
// within a minute's hold.
constexpr long kTotalAllowanceKb = 4 * 1024;
constexpr long kHoldAllowanceKb = 1024;

// A minute per tool unless TORVANE_SOAK_SECONDS asks for a shorter run.
std::chrono::seconds holdTime() {
  const char* seconds = std::getenv("TORVANE_SOAK_SECONDS");
  const int value = seconds ? std::atoi(seconds) : 0;
  return std::chrono::seconds(value > 0 ? value : 60);
}

// VmRSS of `pid` in kilobytes, 0 when it cannot be read.
long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

int changedPixels(const Pixels& screen, const Pixels& desktop) {
  int changed = 0;
  for (std::size_t i = 0; i < screen.data.size(); ++i) changed += screen.data[i] != desktop.data[i];
  return changed;
}

struct Sample {
  const char* phase;
  int second;
  long kilobytes;
};

TEST(Soak, HoldingAk47ThenFlameKeepsResidentMemoryFlat) {
  XSession x;
  X11PaletteDriver driver(x, {{"SDL_AUDIODRIVER", "dummy"}});
  const pid_t pid = driver.process().pid();
  const int seconds = std::max(3, static_cast<int>(holdTime().count()));
  // A first shot of each tool loads what it needs at first use; the baseline is taken after.
  for (const auto& [tool, left] : {std::pair{Ak47, 900}, std::pair{Flame, 600}}) {
    driver.selectTool(tool);
    x.moveMouse(left, 600);
    const int before = changedPixels(x.grabScreen(), driver.desktop());
    x.pressButton();
    const bool shot =
        waitUntil([&] { return changedPixels(x.grabScreen(), driver.desktop()) > before; }, 5s);
    x.releaseButton();
    ASSERT_TRUE(shot) << "no mark while warming up";
  }
  XSession::pause(300ms);
  std::vector<Sample> samples{{"start", 0, residentKilobytes(pid)}};
  const long start = samples.front().kilobytes;
  ASSERT_GT(start, 0);

  // Each tool held on the canvas with the timer firing; the pointer goes back and forth between
  // two places, so that the marks keep reaching the screen through repaint areas of their own.
  // Both places are marked before the baseline: a gesture keeps the tiles it changes for undo,
  // once each, and holding over them again must cost nothing.
  int marked = changedPixels(x.grabScreen(), driver.desktop());
  for (const auto& [tool, name] : {std::pair{Ak47, "Ak47"}, std::pair{Flame, "Flame"}}) {
    SCOPED_TRACE(name);
    driver.selectTool(tool);
    x.moveMouse(100, 100);
    x.pressButton();
    long settled = 0;
    for (int second = 1; second <= seconds; ++second) {
      XSession::pause(1s);
      x.moveMouse(second % 2 == 1 ? 500 : 100, second % 2 == 1 ? 260 : 100);
      samples.push_back({name, second, residentKilobytes(pid)});
      // The first shot opens the audio output and decodes the picture; from then on the
      // holding itself must cost nothing.
      if (second == 2) settled = samples.back().kilobytes;
    }
    x.releaseButton();
    EXPECT_LE(samples.back().kilobytes - settled, kHoldAllowanceKb);
    int nowMarked = marked;
    EXPECT_TRUE(waitUntil(
        [&] {
          nowMarked = changedPixels(x.grabScreen(), driver.desktop());
          return nowMarked > marked;
        },
        3s))
        << "the tool left no marks";
    marked = nowMarked;
  }
  XSession::pause(500ms);
  samples.push_back({"after", 0, residentKilobytes(pid)});
  ASSERT_FALSE(driver.process().waitForExit(0ms)) << driver.process().standardError();

  long peak = 0;
  for (const Sample& s : samples) {
    std::cout << s.phase << " " << s.second << " s: VmRSS " << s.kilobytes << " kB\n";
    peak = std::max(peak, s.kilobytes);
  }
  const long after = samples.back().kilobytes;
  RecordProperty("rss_start_kb", std::to_string(start));
  RecordProperty("rss_peak_kb", std::to_string(peak));
  RecordProperty("rss_after_kb", std::to_string(after));
  EXPECT_LE(peak - start, kTotalAllowanceKb);
  EXPECT_LE(after - start, kTotalAllowanceKb);
}

}  // namespace
}  // namespace torvane::e2e
