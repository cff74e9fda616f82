#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "harness/desktop_session.h"
#include "harness/palette_driver.h"
#include "harness/pixels.h"

namespace torvane::e2e {

// What a desktop does to arm a stamp of the user's own picture: a right click on the canvas,
// then the file's path typed into the dialog that opens.
struct StampPictureChoice {
  std::function<void(int x, int y)> rightClick;
  std::function<void(const std::string& path)> chooseFile;
};

// A GIF that claims a 32768 x 2048 screen around one white pixel, stamped at (40, 500) of a
// 1024 x 768 screen with a palette tab clicked at once: the stamp shows to the screen's edges,
// the tab click takes effect, and the program never holds the picture the file claims.
void expectHeavyStampCostsOnlyWhatShows(DesktopSession& session, PaletteDriver& driver, pid_t pid,
                                        const Pixels& desktop, const StampPictureChoice& choice);

}  // namespace torvane::e2e
