#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "e2e/palette_driver.h"
#include "support/local_http_server.h"
#include "support/temp_files.h"
#include "text/gbk_codec.h"
#include "tools/tool_catalogue.h"

namespace torvane::e2e {
namespace {

using test::TempDir;

using namespace std::chrono_literals;
using test::LocalHttpServer;

constexpr int kOuterWidth = 607;
constexpr int kOuterHeight = 75;
// Controls in the window's client area.
constexpr int kEditBoxX = 56;
constexpr int kEditBoxWidth = 528;
constexpr int kEditBoxHeight = 40;
constexpr int kPictureCentreX = 16 + 12;
constexpr int kPictureCentreY = 8 + 12;

// Text colours as the screen shows them (0xRRGGBB).
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kViolet = 0x9000FF;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::array kTextColours{kRed, kViolet, kBlue};

// The port of the page the test build fetches, when that page is on this machine's loopback.
std::optional<int> loopbackPagePort() {
  const std::string_view url = TORVANE_PROMO_PAGE_URL;
  constexpr std::string_view prefix = "http://127.0.0.1:";
  if (!url.starts_with(prefix)) return std::nullopt;
  return std::atoi(std::string(url.substr(prefix.size())).c_str());
}

// What the edit box shows: the colour most of its ink has (0 when it shows no text) and the
// rightmost ink column, which tells lines of different lengths apart.
struct BoxState {
  std::uint32_t colour = 0;
  int inkRight = -1;
  bool operator==(const BoxState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BoxState& s) {
  return out << std::hex << "#" << s.colour << std::dec << " ink to " << s.inkRight;
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// Strongly coloured pixels are ink; greys (frame, caret, background) are not. Anti-aliased edges
// blend towards white, so each ink pixel votes for the nearest of the three text colours.
BoxState readEditBox(XSession& x, const WindowInfo& promo) {
  const Pixels box = x.grabArea(promo.x + kEditBoxX, promo.y, kEditBoxWidth, kEditBoxHeight);
  std::array<int, kTextColours.size()> votes{};
  BoxState state;
  for (int py = 0; py < box.height; ++py) {
    for (int px = 0; px < box.width; ++px) {
      const std::uint32_t p = box.at(px, py);
      if (channel(p, 8) >= 96 || std::max(channel(p, 16), channel(p, 0)) < 128) continue;
      std::size_t nearest = 0;
      int best = 1 << 30;
      for (std::size_t i = 0; i < kTextColours.size(); ++i) {
        int distance = 0;
        for (int shift : {0, 8, 16}) {
          const int d = channel(p, shift) - channel(kTextColours[i], shift);
          distance += d * d;
        }
        if (distance < best) {
          best = distance;
          nearest = i;
        }
      }
      ++votes[nearest];
      state.inkRight = std::max(state.inkRight, px);
    }
  }
  const auto most = std::max_element(votes.begin(), votes.end());
  if (*most < 20) return {};
  state.colour = kTextColours[static_cast<std::size_t>(most - votes.begin())];
  return state;
}

bool isPromo(const WindowInfo& w, const XSession& x) {
  return !w.overrideRedirect && !(w.width == x.screenWidth() && w.height == x.screenHeight());
}

std::vector<WindowInfo> promoWindows(XSession& x, PaletteDriver& driver) {
  std::vector<WindowInfo> found;
  for (const WindowInfo& w : x.windowsOf(driver.process().pid())) {
    if (isPromo(w, x)) found.push_back(w);
  }
  return found;
}

struct TimedState {
  BoxState state;
  std::chrono::steady_clock::time_point since;  // when it was first read
};

// Reads the box over and over. A state counts once it has held for three reads and 300 ms: a
// busy display can show a tick's new colour on the old line for longer than one read.
class SteadyBox {
 public:
  // The state, once, when it has just become steady.
  std::optional<TimedState> read(XSession& x, const WindowInfo& promo) {
    const auto now = std::chrono::steady_clock::now();
    const BoxState state = readEditBox(x, promo);
    if (reads_ == 0 || !(state == candidate_.state)) {
      candidate_ = {state, now};
      reads_ = 0;
      reported_ = false;
    }
    ++reads_;
    if (reported_ || reads_ < 3 || now - candidate_.since < 300ms) return std::nullopt;
    reported_ = true;
    return candidate_;
  }

 private:
  TimedState candidate_;
  int reads_ = 0;
  bool reported_ = false;
};

// The box's steady states in the order they appear, until `count` are seen or `timeout` passes.
std::vector<TimedState> observeStates(XSession& x, const WindowInfo& promo, std::size_t count,
                                      std::chrono::milliseconds timeout) {
  std::vector<TimedState> seen;
  SteadyBox box;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
    const auto steady = box.read(x, promo);
    if (steady && (seen.empty() || !(seen.back().state == steady->state))) seen.push_back(*steady);
    XSession::pause(40ms);
  }
  return seen;
}

struct OpenPromo {
  WindowInfo window;
  BoxState firstText;  // the first text the box held steadily; colour 0 when none showed in time
};

// Moves the palette up, off the promotion window's place, clicks "一起学编程" and waits until the
// promotion window holds its first text. That text lasts only until the first tick, so it is read
// here, before anything else is asked of a busy display.
OpenPromo openPromo(XSession& x, PaletteDriver& driver) {
  driver.dragTo(driver.palette().x, 120);
  driver.clickPromotionButton();
  const auto promo = x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return isPromo(w, x); }, 10s);
  if (!promo) throw std::runtime_error("no promotion window: " + driver.process().standardError());
  SteadyBox box;
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto steady = box.read(x, *promo);
    if (steady && steady->state.colour != 0) return {*promo, steady->state};
    XSession::pause(40ms);
  }
  return {*promo, {}};
}

// Pixels in a rectangle of the screen that differ from the desktop picture.
int changedPixels(XSession& x, const PaletteDriver& driver, int left, int top, int width,
                  int height) {
  const Pixels area = x.grabArea(left, top, width, height);
  int changed = 0;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      changed += area.at(px, py) != driver.desktop().at(left + px, top + py);
    }
  }
  return changed;
}

class Promo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!loopbackPagePort()) {
      GTEST_SKIP() << "the promotion page is not on loopback; configure the test build with "
                      "-DTORVANE_PROMO_PAGE_URL=http://127.0.0.1:47831/promo.html";
    }
  }
  XSession x;
};

TEST_F(Promo, OpensCentredWithAnEmptyTitleAndTheInitialTextInRed) {
  PaletteDriver driver(x);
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
  PaletteDriver driver(x);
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
  PaletteDriver driver(x);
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
  PaletteDriver driver(x);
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
  PaletteDriver driver(x, {{"BROWSER", stub},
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
  x.pressButton(1);
  const bool opened = waitUntil([&] { return std::ifstream(record).good(); }, 10s);
  x.releaseButton(1);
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
    PaletteDriver driver(x);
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
  PaletteDriver driver(x);
  const WindowInfo promo = openPromo(x, driver).window;

  // A brush stroke on the frozen picture draws nothing.
  const std::vector<std::pair<int, int>> stroke{
      {100, 650}, {150, 650}, {200, 650}, {250, 650}, {300, 650}};
  x.drag(1, stroke);
  XSession::pause(200ms);
  EXPECT_EQ(changedPixels(x, driver, 80, 560, 240, 180), 0) << "the overlay took the stroke";

  // The palette keeps working: its pages switch and it chooses a tool.
  const WindowInfo palette = driver.palette();
  const Pixels before = x.grabArea(palette.x, palette.y, palette.width, palette.height);
  driver.showPage(0);
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels after = x.grabArea(palette.x, palette.y, palette.width, palette.height);
        return std::inner_product(before.data.begin(), before.data.end(), after.data.begin(), 0,
                                  std::plus<>(), std::not_equal_to<>()) > 500;
      },
      3s))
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
  x.drag(1, stroke);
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

// The program answers a click within a frame; the window manager then takes its time to map a
// new window, and more on a busy machine. A fetch would hold the window for seconds.
constexpr auto kShownAtOnce = 1s;
// A tab switch is drawn by the program alone.
constexpr auto kPaletteAnswer = 200ms;

// A promotion server that takes the connection and never answers: the fetch hangs in the
// background while the program goes on.
class SilentServer : public Promo {
 protected:
  // Opens the promotion window and gives the time from the click until it is on the screen.
  std::chrono::milliseconds openPromoTimed(PaletteDriver& driver, WindowInfo& promo) {
    driver.dragTo(driver.palette().x, 120);
    driver.showPage(2);
    const auto [buttonX, buttonY] = driver.tabControlPoint(200 + 44, 32 + 16);
    const auto clicked = std::chrono::steady_clock::now();
    x.click(buttonX, buttonY);
    const auto shown = x.waitForWindow(
        driver.process().pid(), [&](const WindowInfo& w) { return isPromo(w, x); }, 10s);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - clicked);
    if (!shown) throw std::runtime_error("no promotion window");
    promo = *shown;
    return elapsed;
  }
};

TEST_F(SilentServer, TheWindowOpensAtOnceThePaletteAnswersAndSigtermEndsTheProgram) {
  LocalHttpServer server("", LocalHttpServer::After::Hold, *loopbackPagePort());
  PaletteDriver driver(x);
  WindowInfo promo;
  EXPECT_LE(openPromoTimed(driver, promo), kShownAtOnce);
  ASSERT_TRUE(waitUntil([&] { return server.wasContacted(); }, 3s)) << "no fetch began";
  EXPECT_EQ(readEditBox(x, promo).colour, kRed) << "the initial text";

  // The palette's tab answers while the fetch hangs.
  const WindowInfo palette = driver.palette();
  const Pixels before = x.grabArea(palette.x, palette.y, palette.width, palette.height);
  const auto [tabX, tabY] = driver.tabControlPoint(20, 10);
  const auto clicked = std::chrono::steady_clock::now();
  x.click(tabX, tabY);
  EXPECT_TRUE(waitUntil(
      [&] {
        const Pixels after = x.grabArea(palette.x, palette.y, palette.width, palette.height);
        return std::inner_product(before.data.begin(), before.data.end(), after.data.begin(), 0,
                                  std::plus<>(), std::not_equal_to<>()) > 500;
      },
      3s))
      << "the palette did not switch its page";
  EXPECT_LE(std::chrono::steady_clock::now() - clicked, kPaletteAnswer)
      << "the palette answered late";

  ASSERT_EQ(kill(driver.process().pid(), SIGTERM), 0);
  const auto exitCode = driver.process().waitForExit(1s);
  ASSERT_TRUE(exitCode) << "still running a second after SIGTERM";
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

TEST_F(SilentServer, TheExitCommandEndsTheProgramWhileTheFetchHangs) {
  LocalHttpServer server("", LocalHttpServer::After::Hold, *loopbackPagePort());
  PaletteDriver driver(x);
  WindowInfo promo;
  openPromoTimed(driver, promo);
  ASSERT_TRUE(waitUntil([&] { return server.wasContacted(); }, 3s)) << "no fetch began";

  driver.clickToolbarButton(2, 3);
  const auto box = x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return w.title == "退出"; }, 5s);
  ASSERT_TRUE(box) << "no exit box";
  ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == box->id; }, 3s)) << "not focused";
  x.pressKey("Return");
  const auto exitCode = driver.process().waitForExit(1s);
  ASSERT_TRUE(exitCode) << "still running a second after the exit command";
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

TEST_F(SilentServer, ClosingTheWindowCancelsTheFetchAndItOpensAtOnceAgain) {
  LocalHttpServer server("", LocalHttpServer::After::Hold, *loopbackPagePort());
  PaletteDriver driver(x);
  WindowInfo promo;
  openPromoTimed(driver, promo);
  ASSERT_TRUE(waitUntil([&] { return server.wasContacted(); }, 3s)) << "no fetch began";
  x.pressKey("Escape");
  ASSERT_TRUE(waitUntil([&] { return promoWindows(x, driver).empty(); }, 3s)) << "Esc";
  EXPECT_TRUE(waitUntil([&] { return server.clientHungUp(); }, 3s)) << "the fetch went on";

  driver.clickPromotionButton();
  EXPECT_TRUE(x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return isPromo(w, x); }, kShownAtOnce))
      << "the second opening waited";
}

// The page comes after the first tick has emptied the box: its lines take over from then on.
TEST_F(Promo, TheLinesAppearOnceADelayedServerAnswers) {
  const std::string page = utf8ToGbk("<p>Quorrel头部</p><p>广告1=学编程</p><p>广告2=") +
                           utf8ToGbk("每周都有新的编程课程和免费工具</p><p>Quorrel尾部</p>");
  LocalHttpServer server("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page,
                         LocalHttpServer::After::Close, *loopbackPagePort(), 3s);
  PaletteDriver driver(x);
  const OpenPromo opened = openPromo(x, driver);
  EXPECT_EQ(opened.firstText.colour, kRed);
  EXPECT_TRUE(waitUntil([&] { return readEditBox(x, opened.window).colour == 0; }, 4s))
      << "the first tick did not empty the box";
  EXPECT_TRUE(waitUntil([&] { return readEditBox(x, opened.window).colour != 0; }, 8s))
      << "no line showed after the page came";
}

}  // namespace
}  // namespace torvane::e2e
