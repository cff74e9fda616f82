#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kde/kde_program.h"
#include "kde/kde_screen_test.h"
#include "support/temp_files.h"

namespace torvane::e2e {
namespace {

namespace fs = std::filesystem;

// KWin serves org.kde.KWin.ScreenShot2 to a program whose executable a desktop file names in Exec
// and whose X-KDE-DBUS-Restricted-Interfaces names the interface, as the installed one does.
void authorise(const std::string& name, const fs::path& executable) {
  const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
  fs::create_directories(folder);
  std::ofstream(folder / (name + ".desktop"))
      << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << executable.string()
      << "\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n";
}

// Runs in a session of its own where KWin checks who asks (see tests/CMakeLists.txt).
class KdeAuthorisation : public KdeScreenTest {
 protected:
  void SetUp() override {
    KdeScreenTest::SetUp();
    if (IsSkipped()) return;
    const char* checks = std::getenv("TORVANE_KDE_SCREENSHOT_CHECKS");
    if (!checks || std::string(checks) != "1") {
      GTEST_SKIP() << "needs KWin's own check: TORVANE_KDE_SCREENSHOT_CHECKS=1 with-kde.sh";
    }
    // The test takes its own pictures through the same interface.
    authorise("torvane-kde-tests", fs::read_symlink("/proc/self/exe"));
    authorise("torvane", fs::canonical(TORVANE_BINARY));
  }
};

const Point kRest{120, 90};

TEST_F(KdeAuthorisation, AnAuthorisedProgramFreezesTheScreenWithoutThePointer) {
  KdeSession session;
  KdeProgram program(session, kRest, Capture::AsChosen);
  ASSERT_NE(program.pointerAtStart().width, 0) << "KWin drew no pointer to leave out";
  const std::optional<Area> differing =
      differingArea(session.grabScreen(), program.desktop(), {program.palette()});
  EXPECT_FALSE(differing) << "the picture differs from the desktop at " << differing->x << ","
                          << differing->y;
}

// KWin refuses a program no desktop file names; the portal's picture, pointer and all, is shown.
TEST_F(KdeAuthorisation, AProgramKWinRefusesFallsBackToThePortal) {
  const test::TempDir dir;
  const fs::path binary = fs::canonical(TORVANE_BINARY);
  fs::copy_file(binary, dir.path + "/torvane");
  fs::create_symlink(binary.parent_path() / "libtorvane_program.so",
                     dir.path + "/libtorvane_program.so");
  const std::string copy = dir.path + "/torvane";

  KdeSession session;
  KdeProgram program(session, kRest, Capture::AsChosen, copy.c_str());
  const std::optional<Area> differing =
      differingArea(session.grabScreen(), program.desktop(), {program.palette()});
  ASSERT_TRUE(differing) << "no frozen pointer: the picture did not come from KDE's portal";
  const Area& pointer = program.pointerAtStart();
  EXPECT_TRUE(differing->x >= pointer.x && differing->y >= pointer.y &&
              differing->x + differing->width <= pointer.x + pointer.width &&
              differing->y + differing->height <= pointer.y + pointer.height);
}

}  // namespace
}  // namespace torvane::e2e
