#include <gtest/gtest.h>
#include <signal.h>

#include <stdexcept>

#include "support/local_http_server.h"
#include "text/gbk_codec.h"
#include "x11/promo_window.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;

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
  std::chrono::milliseconds openPromoTimed(X11PaletteDriver& driver, WindowInfo& promo) {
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
  X11PaletteDriver driver(x);
  WindowInfo promo;
  EXPECT_LE(openPromoTimed(driver, promo), kShownAtOnce);
  ASSERT_TRUE(waitUntil([&] { return server.wasContacted(); }, 3s)) << "no fetch began";
  EXPECT_EQ(readEditBox(x, promo).colour, kRed) << "the initial text";

  // The palette's tab answers while the fetch hangs.
  const auto tab = driver.tabControlPoint(20, 10);
  std::chrono::steady_clock::time_point clicked;
  EXPECT_TRUE(paletteSwitchesPage(x, driver, [&] {
    clicked = std::chrono::steady_clock::now();
    x.click(tab.first, tab.second);
  })) << "the palette did not switch its page";
  EXPECT_LE(std::chrono::steady_clock::now() - clicked, kPaletteAnswer)
      << "the palette answered late";

  ASSERT_EQ(kill(driver.process().pid(), SIGTERM), 0);
  const auto exitCode = driver.process().waitForExit(1s);
  ASSERT_TRUE(exitCode) << "still running a second after SIGTERM";
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

TEST_F(SilentServer, TheExitCommandEndsTheProgramWhileTheFetchHangs) {
  LocalHttpServer server("", LocalHttpServer::After::Hold, *loopbackPagePort());
  X11PaletteDriver driver(x);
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
  X11PaletteDriver driver(x);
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
  X11PaletteDriver driver(x);
  const OpenPromo opened = openPromo(x, driver);
  EXPECT_EQ(opened.firstText.colour, kRed);
  EXPECT_TRUE(waitUntil([&] { return readEditBox(x, opened.window).colour == 0; }, 4s))
      << "the first tick did not empty the box";
  EXPECT_TRUE(waitUntil([&] { return readEditBox(x, opened.window).colour != 0; }, 8s))
      << "no line showed after the page came";
}

}  // namespace
}  // namespace torvane::e2e
