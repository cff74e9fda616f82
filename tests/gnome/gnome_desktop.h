#pragma once

#include <chrono>
#include <string>

#include "gnome/gnome_session.h"
#include "harness/screen_checks.h"
#include "harness/torvane_process.h"

namespace torvane::e2e {

// A known desktop in the GNOME session, a full-screen window of the pattern picture, and the
// checks of what the screen shows against it. GNOME draws its notification banners above
// full-screen windows, so the comparisons leave out the band at the top where they show.
class GnomeDesktop {
 public:
  explicit GnomeDesktop(GnomeSession& session);

  // The screen as it was before the program started.
  const Pixels& reference() const { return reference_; }

  // The palette panel, centred on the screen.
  Area palette() const;

  // Pixels outside the banners' band that differ from the reference, leaving out `except`.
  int differing(const Pixels& screen, const Area& except = {}) const;

  // Waits until the program shows its frozen picture with the palette on it, then checks that
  // every one of several shots equals the reference outside the palette.
  ::testing::AssertionResult showsFrozenPicture(TorvaneProcess& torvane);
  // Waits until GNOME asks whether applications may take screenshots: its dialog dims the whole
  // screen.
  ::testing::AssertionResult showsGnomeQuestion(std::chrono::milliseconds timeout);
  // Waits until a box of the program's shows over the desktop, which stays undimmed around it;
  // `except` is left out of the comparison.
  ::testing::AssertionResult showsBox(std::chrono::milliseconds timeout, const Area& except = {});
  // Waits until a dialog of the program's shows over its picture, and checks that around it the
  // picture is whole: as it is, or dimmed as a whole with every detail kept (each colour channel
  // through one non-decreasing curve). GNOME 48 dims a window under its modal dialog, which Qt
  // 6.8 marks as such (xdg-dialog-v1); GNOME 43 shows the window as it is. `except` is left out.
  ::testing::AssertionResult showsDialogOverPicture(std::chrono::milliseconds timeout,
                                                    const Area& except);
  // Gives the box found last the keyboard, as a user would, with a click on its title bar: GNOME
  // keeps the focus on the window that had it.
  void clickBox();

 private:
  Area changedBounds(const Pixels& screen, const Area& except) const;

  GnomeSession& session_;
  TorvaneProcess pattern_;
  Area banners_;
  Pixels reference_;
  Area box_;
};

}  // namespace torvane::e2e
