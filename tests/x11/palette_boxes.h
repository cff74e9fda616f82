#pragma once

// Before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "x11/x11_palette_driver.h"

namespace torvane::e2e {

// The program's window titled `title` (a dialog or a box), once it shows; nothing after 10 s.
std::optional<WindowInfo> waitForTitled(XSession& x, X11PaletteDriver& driver,
                                        const std::string& title);

// Waits until the window titled `title` is shown and has the keyboard, so that keys go to it.
bool waitForFocusedTitled(XSession& x, X11PaletteDriver& driver, const std::string& title);

// Types `text` into the program's window titled `title` once it has the keyboard, confirms it with
// Return and waits until the window has closed.
void answerDialog(XSession& x, pid_t pid, const std::string& title, const std::string& text);

// Opens the save dialog with the camera button, chooses the file type at `fileType` in its list
// (0, the first, is chosen already), types `path` into it, replacing the name it proposes, and
// confirms it.
void typeSavePath(XSession& x, X11PaletteDriver& driver, const std::string& path, int fileType = 0);

}  // namespace torvane::e2e
