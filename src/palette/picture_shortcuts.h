#pragma once

#include <QWidget>

#include "windows/overlay_controls.h"

namespace torvane {

// The picture's keys, whichever of the program's windows has the keyboard, and silent while a box
// waits for an answer: Ctrl+Z undoes the last gesture, Ctrl+Shift+Z and Ctrl+Y redo it.
void installPictureShortcuts(QWidget& window, OverlayControls& overlay);

}  // namespace torvane
