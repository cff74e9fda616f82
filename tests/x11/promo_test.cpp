#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/local_http_server.h"
#include "support/temp_files.h"
#include "text/gbk_codec.h"
#include "tools/tool_catalogue.h"
#include "x11/promo_window.h"

namespace torvane::e2e {
namespace {

using test::TempDir;

using namespace std::chrono_literals;
using test::LocalHttpServer;

TEST_F(Promo, OpensCentredWithAnEmptyTitleAndTheInitialTextInRed) {
  X11PaletteDriver driver(x);
  const OpenPromo opened = openPromo(x, driver);
  const WindowInfo& promo = opened.window;
  EXPECT_EQ(opened.firstText.colour, kRed);

  const WindowInfo frame = x.frameOf(promo.id);
  EXPECT_EQ(frame.width, kOuterWidth);
  EXPECT_EQ(frame.height, kOuterHeight);
  EXPECT_EQ(frame.x, (x.screenWidth() - kOuterWidth) / 2);
  EXPECT_EQ(frame.y, (x.screenHeight() - kOuterHeight) / 2);
  EXPECT_EQ(promo.title, "");
  EXPECT_FALSE(x.inTaskbarList(promo.id)) << "a modal window has no taskbar button";
}

// Opened with the always-on-top palette at the centre, over its place: the window must be seen
// whole, also after a click on the frozen picture, until it closes.
TEST_F(Promo, StaysInSightAboveThePaletteAndThePicture) {
  X11PaletteDriver driver(x);
  driver.clickPromotionButton();
  const auto promo = x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return isPromo(w, x); }, 10s);
  ASSERT_TRUE(promo);
  EXPECT_TRUE(waitUntil([&] { return x.shownWhole(promo->id); }, 3s)) << "covered when it opens";

  x.click(60, x.screenHeight() - 60);
  XSession::pause(500ms);
  EXPECT_TRUE(waitUntil([&] { return x.shownWhole(promo->id); }, 3s)) << "covered after a click";
  // The palette stays above the picture; its caption's corner lies outside the window.
  const WindowInfo palette = driver.palette();
  EXPECT_EQ(x.topmostAt(palette.x + 4, palette.y + 4), palette.id) << "the palette is buried";
  EXPECT_EQ(x.activeWindow(), promo->id);
}

// The short line first, so that the lines differ in their ink's extent. Line breaks and a byte
// that no GBK character starts with must not stop the rotation: the box cannot hold those bytes
// as they are.
struct PageCase {
  const char* name;
  std::string line1;
  std::string line2;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class PromoPages : public Promo, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PromoPages, ShowsTheTwoLinesInTurnInCyclingColours) {
  const std::string page = utf8ToGbk("<html><body><p>Quorrel头部</p><p>广告1=") + GetParam().line1 +
                           "</p><p>" + utf8ToGbk("广告2=") + GetParam().line2 +
                           utf8ToGbk("</p><p>Quorrel尾部</p></body></html>");
  LocalHttpServer server("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page,
                         LocalHttpServer::After::Close, *loopbackPagePort());
  X11PaletteDriver driver(x);
  const OpenPromo opened = openPromo(x, driver);
  const WindowInfo& promo = opened.window;
  const BoxState& initial = opened.firstText;
  EXPECT_TRUE(server.wasContacted());

  // The initial text may still show when the watch begins, or the first tick may have passed.
  std::vector<TimedState> seen = observeStates(x, promo, 5, 20s);
  if (!seen.empty() && seen.front().state == initial) seen.erase(seen.begin());
  ASSERT_GE(seen.size(), 4u);
  const BoxState& line1 = seen[0].state;
  const BoxState& line2 = seen[1].state;
  EXPECT_EQ(initial.colour, kRed) << initial;
  EXPECT_EQ(line1.colour, kViolet) << line1;
  EXPECT_EQ(line2.colour, kBlue) << line2;
  EXPECT_EQ(seen[2].state, (BoxState{kRed, line1.inkRight})) << seen[2].state;
  EXPECT_EQ(seen[3].state, (BoxState{kViolet, line2.inkRight})) << seen[3].state;
  EXPECT_LT(line1.inkRight, line2.inkRight);
  EXPECT_LT(line2.inkRight, initial.inkRight);

  // Both ends are changes seen as they happened.
  const auto period = seen[2].since - seen[1].since;
  EXPECT_GT(period, 1500ms);
  EXPECT_LT(period, 3000ms);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PromoPages,
    ::testing::Values(
        PageCase{"Plain", utf8ToGbk("学编程"), utf8ToGbk("每周都有新的编程课程和免费工具")},
        PageCase{"BreaksAndAnUndecodableByte", utf8ToGbk("学\r\n编") + "\x80" + utf8ToGbk("程\r"),
                 utf8ToGbk("每周都有新的编程课程和免费工具\r\n")}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(Promo, WithoutAServerTheBoxEmptiesWhileTheColourKeepsCycling) {
  X11PaletteDriver driver(x);
  const OpenPromo opened = openPromo(x, driver);
  const WindowInfo& promo = opened.window;
  EXPECT_EQ(opened.firstText.colour, kRed);

  // Typed text shows the current colour until the next tick empties the box again.
  const auto emptied = [&] { return readEditBox(x, promo).colour == 0; };
  ASSERT_TRUE(waitUntil(emptied, 3s)) << "the first tick did not empty the box";
  for (std::uint32_t colour : {kViolet, kBlue, kRed}) {
    SCOPED_TRACE(colour);
    x.click(promo.x + kEditBoxX + 40, promo.y + kEditBoxHeight / 2);
    x.typeText("abc");
    EXPECT_TRUE(waitUntil([&] { return readEditBox(x, promo).colour == colour; }, 2s))
        << readEditBox(x, promo);
    ASSERT_TRUE(waitUntil(emptied, 3s)) << "the tick did not empty the box";
  }
}

TEST_F(Promo, PressingThePictureRunsTheUrlOpenerWithTheChatLink) {
  const TempDir dir;
  const std::string stub = dir.path + "/browser";
  const std::string record = dir.path + "/opened";
  std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << ".part'\nmv '"
                      << record << ".part' '" << record << "'\n";
  chmod(stub.c_str(), 0700);
  // xdg-open finds no desktop environment and no registered handler here, so it runs $BROWSER.
  X11PaletteDriver driver(x, {{"BROWSER", stub},
                              {"XDG_CURRENT_DESKTOP", ""},
                              {"DESKTOP_SESSION", ""},
                              {"KDE_FULL_SESSION", ""},
                              {"GNOME_DESKTOP_SESSION_ID", ""},
                              {"XDG_CONFIG_HOME", dir.path},
                              {"XDG_CONFIG_DIRS", dir.path},
                              {"XDG_DATA_HOME", dir.path},
                              {"XDG_DATA_DIRS", dir.path},
                              {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.path + "/no-bus"}});
  const WindowInfo promo = openPromo(x, driver).window;

  // The press opens the link; the release is not needed.
  x.moveMouse(promo.x + kPictureCentreX, promo.y + kPictureCentreY);
  x.pressButton();
  const bool opened = waitUntil([&] { return std::ifstream(record).good(); }, 10s);
  x.releaseButton();
  ASSERT_TRUE(opened) << "the URL opener did not run";
  std::stringstream arguments;
  arguments << std::ifstream(record).rdbuf();
  EXPECT_EQ(arguments.str(), std::string(TORVANE_CHAT_URL) + "\n");
}

// After a click on the palette the keyboard works it: from the tab row Tab moves to
// "一起学编程", and Space or Enter presses it.
TEST_F(Promo, TheKeyboardReachesAndPressesThePromotionButton) {
  for (const char* key : {"space", "Return"}) {
    SCOPED_TRACE(key);
    X11PaletteDriver driver(x);
    driver.dragTo(driver.palette().x, 120);
    driver.showPage(2);
    x.pressKey("Tab");
    x.pressKey(key);
    EXPECT_TRUE(x.waitForWindow(
        driver.process().pid(), [&](const WindowInfo& w) { return isPromo(w, x); }, 5s))
        << "the promotion window did not open";
  }
}

TEST_F(Promo, BlocksTheOverlayButNotThePaletteUntilEscClosesIt) {
  X11PaletteDriver driver(x);
  const WindowInfo promo = openPromo(x, driver).window;

  // A brush stroke on the frozen picture draws nothing.
  const std::vector<std::pair<int, int>> stroke{
      {100, 650}, {150, 650}, {200, 650}, {250, 650}, {300, 650}};
  x.drag(stroke);
  XSession::pause(200ms);
  EXPECT_EQ(changedPixels(x, driver, 80, 560, 240, 180), 0) << "the overlay took the stroke";

  // The palette keeps working: its pages switch and it chooses a tool.
  EXPECT_TRUE(paletteSwitchesPage(x, driver, [&] { driver.showPage(0); }))
      << "the palette did not switch its page";
  driver.selectTool(PaintCan);

  // The button brings the open window to the front instead of opening a second one.
  driver.clickPromotionButton();
  EXPECT_TRUE(waitUntil(
      [&] { return x.activeWindow() == promo.id && x.stackingOrder().back() == promo.id; }, 3s));
  XSession::pause(300ms);
  EXPECT_EQ(promoWindows(x, driver).size(), 1u);
  // Its white edit box is on the screen, whatever text a tick left in it.
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels box = x.grabArea(promo.x + kEditBoxX, promo.y, kEditBoxWidth, kEditBoxHeight);
        return std::count(box.data.begin(), box.data.end(), 0xFFFFFFu) > box.width * box.height / 2;
      },
      3s))
      << "the window is not visible in front";

  x.pressKey("Escape");
  ASSERT_TRUE(waitUntil([&] { return promoWindows(x, driver).empty(); }, 3s)) << "Esc";

  // The overlay takes input again, with the tool chosen meanwhile: an 80-pixel paint can line.
  x.drag(stroke);
  int black = 0;
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels column = x.grabArea(200, 560, 1, 180);
        black = static_cast<int>(std::count(column.data.begin(), column.data.end(), 0u));
        return black >= 76;
      },
      2s))
      << black << " black pixels across the stroke";
}

}  // namespace
}  // namespace torvane::e2e
