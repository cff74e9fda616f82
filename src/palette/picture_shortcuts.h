#pragma once

#include "windows/overlay_controls.h"

namespace torvane {

// The program's keys, each a command on the picture. They work wherever the keyboard is, on the
// picture or on the palette, and not while a box or a dialog waits for an answer.
void installPictureShortcuts(OverlayControls& overlay);

}  // namespace torvane
