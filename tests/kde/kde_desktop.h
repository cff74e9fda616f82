#pragma once

#include "e2e/pixels.h"

namespace torvane::e2e {

// The desktop the KDE tests freeze: every pixel differs from its four neighbours, so any shift or
// scaling shows, yet the picture compresses as well as a real desktop. KDE's portal sends its
// picture as a PNG and gives up (answer 1) on one that takes too long to make: on a desktop of
// noise, such as makePattern's, it fails every time.
Pixels makeKdeDesktop(int width, int height);

}  // namespace torvane::e2e
