#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_files.h"
#include "tools/tool_catalogue.h"
#include "x11/promo_window.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

// 35 bytes: a GIF whose screen is 32768 x 2048 pixels of its black background, holding an image
// of one white pixel.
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

// A picture that is large only in the area its file claims costs a stamp no more than the part
// of the screen it covers, and a click on the palette right after the stamp takes effect.
TEST(HeavyStamp, ATabClickRightAfterTheStampTakesEffect) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  const test::TempDir dir;
  const std::string path = dir.path + "/huge.gif";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(kHugeScreenGif), sizeof kHugeScreenGif);

  driver.selectTool(Stamp);
  x.rightClick(40, 500);
  const auto box = x.waitForWindow(
      driver.process().pid(), [](const WindowInfo& w) { return w.title == "选择图片文件"; }, 5s);
  ASSERT_TRUE(box) << "no file dialog";
  ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == box->id; }, 2s));
  x.typeText(path);
  x.pressKey("Return");
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto open = x.windowsOf(driver.process().pid());
        return std::none_of(open.begin(), open.end(),
                            [&](const WindowInfo& w) { return w.id == box->id; });
      },
      5s));

  // The stamp, then at once the palette's second tab.
  EXPECT_TRUE(paletteSwitchesPage(x, driver, [&] {
    x.click(40, 500);
    DesktopSession::pause(50ms);
    driver.showPage(1);
  }));
  // The stamp's one white pixel on its black ground, to the screen's edges.
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels screen = x.grabScreen();
        return screen.at(40, 500) == 0xFFFFFF && screen.at(41, 500) == 0 &&
               screen.at(1023, 767) == 0 && screen.at(39, 767) == driver.desktop().at(39, 767);
      },
      3s))
      << "no stamp";
  // The 64 million pixels the file claims were never made: the picture took what it shows.
  EXPECT_LT(peakResidentMegabytes(driver.process().pid()), 150);
}

}  // namespace
}  // namespace torvane::e2e
