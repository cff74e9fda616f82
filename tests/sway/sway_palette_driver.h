#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "harness/palette_driver.h"
#include "harness/torvane_process.h"
#include "sway/sway_session.h"

namespace torvane::e2e {

// Starts torvane over a known desktop picture in the Wayland session and works its palette with
// real input. The palette is a panel inside the program's full-screen window, so it is found on
// the screen: the only pixels that differ from the frozen desktop before anything is drawn.
class SwayPaletteDriver : public PaletteDriver {
 public:
  explicit SwayPaletteDriver(SwaySession& session,
                             const std::map<std::string, std::string>& environment = {});

  TorvaneProcess& process() { return process_; }
  const Pixels& desktop() const { return desktop_; }
  const SwayWindow& overlay() const { return overlay_; }

  // In layout coordinates, worked out from the part of the palette that is visible. Only
  // meaningful while nothing has been drawn on the canvas.
  std::optional<Point> shownAt() override;

 private:
  // Where the palette settled last: the driver works it there.
  Point corner() override { return palette_; }
  void waitForDrop(Point from, Point to) override;

  SwaySession& session_;
  Pixels desktop_;
  TorvaneProcess process_;
  SwayWindow overlay_;
  Point palette_;
  // The parked cursor may be part of the frozen picture.
  Area cursorAtStart_;
};

// Waits for the program's window titled `title` and gives it the keyboard focus as a user would:
// sway shows a dialog over the full-screen picture but leaves the focus where it was.
::testing::AssertionResult focusedWindowTitled(SwaySession& session, SwayPaletteDriver& driver,
                                               const std::string& title);

// Types `text` into the program's window titled `title` once it has the keyboard, confirms it with
// Return and waits until the window has closed.
void answerDialog(SwaySession& session, SwayPaletteDriver& driver, const std::string& title,
                  const std::string& text);

// Types `path` into the file name field of the program's file dialog titled `title`, over the name
// it proposes, confirms it and waits until the dialog has closed. The field is reached through its
// label's shortcut, as the dialog's focus is not always in it (Qt 6.4 puts it on the file list).
void typeFileName(SwaySession& session, SwayPaletteDriver& driver, const std::string& title,
                  const std::string& path);

}  // namespace torvane::e2e
