#pragma once

#include "windows/overlay_controls.h"

namespace torvane {

// Asks where to save the picture, writes it there as a PNG file where the name ends in ".png",
// else as a BMP file, and says whether that worked.
void savePicture(OverlayControls& overlay);

// Puts the picture on the clipboard as a PNG file ("image/png"). The program serves it from
// there until it ends, or until something else is copied.
void copyPicture(OverlayControls& overlay);

// Asks whether to leave; true when the user confirmed.
bool confirmExit(OverlayControls& overlay);

}  // namespace torvane
