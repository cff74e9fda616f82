#pragma once

#include "windows/picture_controls.h"

namespace torvane {

// Asks where to save the picture, writes it there as a BMP file and says whether that worked.
void savePicture(PictureControls& picture);

// Asks whether to leave; true when the user confirmed.
bool confirmExit(PictureControls& picture);

}  // namespace torvane
