#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "harness/pixels.h"
#include "harness/torvane_process.h"
#include "harness/wayland_request_log.h"
#include "kde/kde_program.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kMessage =
    "torvane: cannot capture the screen: KWin offers no screenshot interface "
    "(org.kde.KWin.ScreenShot2): it offers one only while it composites with OpenGL, and here it "
    "composites with QPainter, without OpenGL";

// Runs in a session of its own whose KWin composites with QPainter (with-kde.sh --qpainter; see
// tests/CMakeLists.txt). KWin then offers no screenshot interface and KDE's portal, which asks
// KWin, fails: whichever way the program asks, it says that KWin is why, shows its message box
// and nothing else (its Wayland requests are logged, so that a window shown however briefly
// shows in the log), and ends with the capture failure's code.
class KdeWithoutOpenGL : public ::testing::TestWithParam<Capture> {};

TEST_P(KdeWithoutOpenGL, SaysKWinIsWhyShowsNothingElseAndExitsWithCodeThree) {
  const char* compositing = std::getenv("TORVANE_KDE_COMPOSITING");
  if (!compositing || std::string(compositing) != "qpainter") {
    GTEST_SKIP() << "needs KWin compositing with QPainter: with-kde.sh --qpainter";
  }
  ASSERT_FALSE(
      QDBusConnection::sessionBus().interface()->isServiceRegistered("org.kde.KWin.ScreenShot2"))
      << "KWin offers its screenshot interface without OpenGL";

  std::map<std::string, std::string> environment{{"WAYLAND_DEBUG", "client"},
                                                 {"SDL_AUDIODRIVER", "dummy"}};
  if (GetParam() == Capture::Portal) environment["TORVANE_WAYLAND_CAPTURE"] = "portal";
  TorvaneProcess torvane(environment);
  WaylandRequestLog log;
  EXPECT_TRUE(waitForMessageBox(torvane, kMessage, log, 20s)) << log.message;
  EXPECT_EQ(log.windows, 1) << "windows other than the message box";
  EXPECT_EQ(log.fullScreen, 0) << "a full-screen window showed";
  EXPECT_EQ(log.message.find("torvane: cannot capture"),
            log.message.rfind("torvane: cannot capture"))
      << "one line, once: " << log.message;

  kill(torvane.pid(), SIGTERM);
  const std::optional<int> exitCode = torvane.waitForExit(5s);
  ASSERT_TRUE(exitCode) << "still running without any way to capture the screen";
  EXPECT_EQ(*exitCode, 3);
  EXPECT_FALSE(torvane.crashed());
}

INSTANTIATE_TEST_SUITE_P(Capture, KdeWithoutOpenGL,
                         ::testing::Values(Capture::AsChosen, Capture::Portal),
                         [](const auto& info) {
                           return std::string(info.param == Capture::Portal ? "Portal"
                                                                            : "AsChosen");
                         });

}  // namespace
}  // namespace torvane::e2e
