#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/desktop_session.h"
#include "harness/screen_checks.h"
#include "kde/fake_input.h"

namespace torvane::e2e {

// The test's own connection to the headless KWin session that scripts/with-kde.sh started: input
// through KWin's fake input, pixels read back through KWin's screenshot interface, with or
// without the pointer, and a desktop of known pixels in a full-screen window of a helper.
class KdeSession : public DesktopSession {
 public:
  KdeSession();
  ~KdeSession() override;

  // The size of each output.
  int width() const { return width_; }
  int height() const { return height_; }

  // Shows uniquePattern full-screen on the first output and waits until the output has it.
  const Pixels& showDesktop();
  // The first output, where the program runs; and all outputs side by side, the first leftmost.
  Pixels grabScreen() override { return grabScreen(false); }
  Pixels grabScreen(bool withPointer);
  Pixels grabWorkspace(bool withPointer = false);

  void moveMouse(int x, int y) override;
  void pressButton() override;
  void releaseButton() override;
  void pressKey(const std::string& name) override;
  void pressKeys(const std::vector<std::string>& names) override;

  // The rectangle the pointer covers where it rests now: where a picture with the pointer differs
  // from one without. Empty when they do not differ.
  Area pointerArea();

 private:
  int width_ = 0;
  int height_ = 0;
  FakeInput input_;
  pid_t desktopPid_ = -1;
  Pixels desktop_;
};

// Why the session's KWin offers no org.kde.KWin.ScreenShot2, through which the tests read the
// screen; nothing where it offers one. KWin serves it only while it composites with OpenGL, and
// scripts/with-kde.sh says how it composites.
std::optional<std::string> kwinOffersNoScreenshots();

}  // namespace torvane::e2e
