/*
 * Tests the sway harness itself. A desktop pattern must come back from a screen grab pixel for
 * pixel. Clicks and keys must reach a full-screen client at the places and with the text sent.
 * Probe runs the click-probe program under Wayland as a child process whose standard output goes
 * to a temporary file, and the tests poll that file for the lines they expect.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sway/sway_session.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// The probe client of the harness's own test, its standard output in a file.
class Probe {
 public:
  Probe() {
    char pattern[] = "/tmp/torvane-probe-XXXXXX";
    const int out = mkstemp(pattern);
    outputPath_ = pattern;
    pid_ = fork();
    if (pid_ == 0) {
      // In the child, printed lines go to the temporary file that reported reads.
      dup2(out, STDOUT_FILENO);
      setenv("QT_QPA_PLATFORM", "wayland", 1);
      execl(TORVANE_CLICK_PROBE, TORVANE_CLICK_PROBE, static_cast<char*>(nullptr));
      // Reached only if execl fails; _exit leaves the parent's copied state alone.
      _exit(127);
    }
    // The parent closes its copy of the file; the child keeps writing to its own.
    close(out);
  }
  ~Probe() {
    // The probe runs its event loop until killed; waitpid then reaps it.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    unlink(outputPath_.c_str());
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  pid_t pid() const { return pid_; }
  bool reported(const std::string& line) const {
    std::ifstream in(outputPath_);
    // The file is read again from the start on each call, so a line matches once the probe has
    // flushed it.
    for (std::string got; std::getline(in, got);) {
      if (got == line) return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  std::string outputPath_;
};

TEST(WaylandHarness, TheDesktopPatternShowsPixelForPixelOnTheWholeOutput) {
  SwaySession session;
  const Pixels pattern = makePattern(session.physicalWidth(), session.physicalHeight(), 11);
  session.setDesktop(pattern);
  const Pixels screen = session.grabScreen();
  ASSERT_EQ(screen.width, session.physicalWidth());
  ASSERT_EQ(screen.height, session.physicalHeight());
  EXPECT_EQ(differingPixels(screen, pattern, {session.cursorArea()}), 0);
  // Only the parked cursor's corner is left out of comparisons.
  const Area cursor = session.cursorArea();
  // Across the whole screen, at most a quarter of the cursor area's pixels may differ from the
  // pattern.
  EXPECT_LE(changedPixels(screen, pattern, {0, 0, screen.width, screen.height}),
            cursor.width * cursor.height / 4);
}

TEST(WaylandHarness, PointerAndKeyboardReachAClientAtTheirPlaces) {
  SwaySession session;
  Probe probe;
  const auto window = session.waitForWindow(
      probe.pid(), [](const SwayWindow& w) { return w.fullscreen && w.focused; }, 10s);
  ASSERT_TRUE(window) << "the probe never showed full-screen with the focus";
  for (const auto& [x, y] : {Point{200, 150}, Point{session.width() - 3, 7}, Point{5, 700}}) {
    session.click(x, y);
    const std::string expected = "press " + std::to_string(x) + " " + std::to_string(y);
    EXPECT_TRUE(waitUntil([&] { return probe.reported(expected); }, 2s)) << expected;
  }
  session.typeText("ok");
  session.pressKey("Return");
  EXPECT_TRUE(waitUntil([&] { return probe.reported("key o") && probe.reported("key k"); }, 2s));
  // Return arrives as the text carriage return, so the probe prints it after "key ".
  EXPECT_TRUE(waitUntil([&] { return probe.reported("key \r"); }, 2s));
}

}  // namespace
}  // namespace torvane::e2e
