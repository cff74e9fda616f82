/*
 * Checks, for each locale, that the palette's caption and the titles of the exit box and save
 * dialog come out in the expected language. Each case starts a fresh X session and program, so no
 * window or focus carries over from one locale to the next.
 */
#include <gtest/gtest.h>

#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// One locale's setting for LANG and the three titles expected under it.
struct LocaleCase {
  const char* lang;  // nullptr: no locale variable at all
  const char* exitTitle;
  const char* saveTitle;
  const char* paletteTitle;
};

// The texts follow the desktop's language: Chinese under a Chinese, C or missing locale, English
// under any other, read from the real windows.
TEST(Language, WindowTitlesFollowTheLocale) {
  const LocaleCase cases[] = {
      {"en_US.UTF-8", "Exit", "Save File", "Torvanev3.0 Contact us: torvane@example.com"},
      {"de_DE.UTF-8", "Exit", "Save File", "Torvanev3.0 Contact us: torvane@example.com"},
      {"zh_CN.UTF-8", "退出", "保存文件", "Torvanev3.0 联系我们: torvane@example.com"},
      {"C", "退出", "保存文件", "Torvanev3.0 联系我们: torvane@example.com"},
      {nullptr, "退出", "保存文件", "Torvanev3.0 联系我们: torvane@example.com"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "no locale");
    XSession x;
    // The other locale variables are emptied so that LANG alone decides; a null lang leaves LANG
    // empty too.
    X11PaletteDriver driver(
        x, {{"LANG", c.lang ? c.lang : ""}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}});
    const pid_t pid = driver.process().pid();
    EXPECT_EQ(driver.palette().title, c.paletteTitle);

    const auto titled = [&](const char* title) {
      return x.waitForWindow(
          pid, [&](const WindowInfo& w) { return w.title == title; }, 10s);
    };
    driver.clickToolbarButton(2, 3);
    const auto box = titled(c.exitTitle);
    ASSERT_TRUE(box) << "no exit box titled " << c.exitTitle;
    // Escape is sent only once the box has the keyboard; sent earlier, it would go to another
    // window.
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == box->id; }, 3s));
    x.pressKey("Escape");
    const auto shown = [&](const char* title) {
      for (const WindowInfo& w : x.windowsOf(pid)) {
        if (w.title == title) return true;
      }
      return false;
    };
    ASSERT_TRUE(waitUntil([&] { return !shown(c.exitTitle); }, 3s)) << "the exit box stayed";

    driver.clickToolbarButton(2, 2);
    const auto dialog = titled(c.saveTitle);
    ASSERT_TRUE(dialog) << "no save dialog titled " << c.saveTitle;
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == dialog->id; }, 3s));
    x.pressKey("Escape");
    // The Escape cancels the save dialog, and the program must then keep running for at least 300
    // ms.
    EXPECT_FALSE(driver.process().waitForExit(300ms));
  }
}

}  // namespace
}  // namespace torvane::e2e
