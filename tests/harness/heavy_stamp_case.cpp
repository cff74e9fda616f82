#include "harness/heavy_stamp_case.h"

#include <fstream>
#include <numeric>

#include "harness/palette_layout.h"
#include "harness/screen_checks.h"
#include "support/temp_files.h"
#include "tools/tool_catalogue.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// 35 bytes: a screen of 32768 x 2048 pixels of its black background around an image of one white
// pixel.
const std::uint8_t kHugeScreenGif[] = {
    'G', 'I',  'F', '8', '9', 'a', 0x00, 0x80, 0x00, 0x08, 0x80, 0, 0, 0,    0,    0, 255, 255,
    255, 0x2C, 0,   0,   0,   0,   1,    0,    1,    0,    0,    2, 2, 0x4C, 0x01, 0, ';'};

// The most memory the process has held at once, from the kernel's count.
int peakResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoi(line.substr(6)) / 1024;
  }
  return -1;
}

// The palette's pixels on the screen.
std::vector<std::uint32_t> paletteShown(DesktopSession& session, PaletteDriver& driver) {
  const Pixels screen = session.grabScreen();
  std::vector<std::uint32_t> shown;
  const std::optional<Point> corner = driver.shownAt();
  if (!corner) return shown;
  for (int y = corner->second; y < corner->second + palette_layout::kHeight; ++y) {
    for (int x = corner->first; x < corner->first + palette_layout::kWidth; ++x) {
      shown.push_back(screen.at(x, y));
    }
  }
  return shown;
}

}  // namespace

void expectHeavyStampCostsOnlyWhatShows(DesktopSession& session, PaletteDriver& driver, pid_t pid,
                                        const Pixels& desktop, const StampPictureChoice& choice) {
  const test::TempDir dir;
  const std::string path = dir.path + "/huge.gif";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(kHugeScreenGif), sizeof kHugeScreenGif);

  driver.selectTool(Stamp);
  choice.rightClick(40, 500);
  choice.chooseFile(path);
  const std::vector<std::uint32_t> firstPage = paletteShown(session, driver);

  // The stamp, then at once the palette's second tab.
  session.click(40, 500);
  DesktopSession::pause(50ms);
  driver.showPage(1);
  EXPECT_TRUE(waitUntil(
      [&] {
        const std::vector<std::uint32_t> now = paletteShown(session, driver);
        return now.size() == firstPage.size() &&
               std::inner_product(now.begin(), now.end(), firstPage.begin(), 0, std::plus<>(),
                                  std::not_equal_to<>()) > 500;
      },
      3s))
      << "the tab click after the stamp was lost";
  // The stamp's one white pixel on its black ground, to the screen's edges.
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels screen = session.grabScreen();
        return screen.at(40, 500) == 0xFFFFFF && screen.at(41, 500) == 0 &&
               screen.at(1023, 767) == 0 && screen.at(39, 767) == desktop.at(39, 767);
      },
      3s))
      << "no stamp";
  // The 64 million pixels the file claims were never made: the picture took what it shows.
  EXPECT_LT(peakResidentMegabytes(pid), 150);
}

}  // namespace torvane::e2e
