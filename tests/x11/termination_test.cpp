/*
 * Starts the program with Ak47 selected, brings it to one of three moments, sends it a signal and
 * expects it to end with code 0 within a second. Each SignalCase pairs a signal with a moment.
 * INSTANTIATE_TEST_SUITE_P runs the test once per case, under the case's name.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "tools/tool_catalogue.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};

// Where the signal finds the program: idle, in the middle of a shot with its sound playing, or in
// the nested event loop of the exit box.
enum class Moment { Idle, ShotSounding, ExitBoxOpen };

struct SignalCase {
  const char* name;
  int signal;
  Moment moment;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class Termination : public ::testing::TestWithParam<SignalCase> {};

// Fires Ak47 at `aim` until a hole shows: the press has played the shot sound by then.
void fireUntilAHoleShows(XSession& x, X11PaletteDriver& driver, int aimX, int aimY) {
  x.moveMouse(aimX, aimY);
  x.pressButton();
  const bool shot = waitUntil(
      [&] {
        // Any pixel in the 80x80 square around the aim that differs from the desktop picture
        // counts as a hole.
        const Pixels area = x.grabArea(aimX - 40, aimY - 40, 80, 80);
        for (int y = 0; y < area.height; ++y) {
          for (int px = 0; px < area.width; ++px) {
            if (area.at(px, y) != driver.desktop().at(aimX - 40 + px, aimY - 40 + y)) return true;
          }
        }
        return false;
      },
      3s);
  ASSERT_TRUE(shot) << "no shot was fired";
}

TEST_P(Termination, EndsTheProgramWithExitCodeZeroAfterSoundsHavePlayed) {
  XSession x;
  X11PaletteDriver driver(x, kSilent);
  driver.selectTool(Ak47);
  fireUntilAHoleShows(x, driver, 200, 600);
  x.releaseButton();

  switch (GetParam().moment) {
    case Moment::Idle:
      XSession::pause(200ms);
      break;
    case Moment::ShotSounding:
      // This leaves the button pressed, so the signal arrives during a second shot.
      fireUntilAHoleShows(x, driver, 500, 600);
      break;
    case Moment::ExitBoxOpen: {
      // The exit box counts as open once the process owns more windows than it did before the
      // click.
      const std::size_t before = x.windowsOf(driver.process().pid()).size();
      driver.clickToolbarButton(2, 3);
      ASSERT_TRUE(
          waitUntil([&] { return x.windowsOf(driver.process().pid()).size() > before; }, 5s))
          << "no exit box";
      break;
    }
  }

  ASSERT_EQ(kill(driver.process().pid(), GetParam().signal), 0);
  const auto exitCode = driver.process().waitForExit(1s);
  // The button is released after the signal, so it is not left pressed in the session.
  x.releaseButton();
  ASSERT_TRUE(exitCode) << "still running a second after the signal";
  // The program's standard error is printed to explain a nonzero exit code.
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Termination,
    ::testing::Values(SignalCase{"TermWhenIdle", SIGTERM, Moment::Idle},
                      SignalCase{"TermDuringAShot", SIGTERM, Moment::ShotSounding},
                      SignalCase{"IntDuringAShot", SIGINT, Moment::ShotSounding},
                      SignalCase{"HupInTheExitBox", SIGHUP, Moment::ExitBoxOpen}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torvane::e2e
