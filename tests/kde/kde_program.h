#pragma once

#include <optional>

#include "harness/palette_layout.h"
#include "harness/torvane_process.h"
#include "kde/kde_session.h"

namespace torvane::e2e {

// How the program takes its picture: as it chooses (KWin's screenshot where KWin allows it), or
// through the portal (TORVANE_WAYLAND_CAPTURE=portal).
enum class Capture { AsChosen, Portal };

// Torvane started over a known desktop in the KDE session, with the pointer resting at `rest`,
// away from the palette; constructed once the palette shows in the middle of the screen and the
// rest of the screen shows the desktop.
class KdeProgram {
 public:
  KdeProgram(KdeSession& session, Point rest, Capture capture, const char* binary = TORVANE_BINARY);

  TorvaneProcess& process() { return *process_; }
  const Pixels& desktop() const { return desktop_; }
  // Where the pointer rested at the start, as KWin draws it.
  const Area& pointerAtStart() const { return pointerAtStart_; }
  const Area& palette() const { return palette_; }
  Point at(palette_layout::Offset offset) const {
    return {palette_.x + offset.x, palette_.y + offset.y};
  }

 private:
  Pixels desktop_;
  Area pointerAtStart_;
  Area palette_;
  std::optional<TorvaneProcess> process_;
};

}  // namespace torvane::e2e
