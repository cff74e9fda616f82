#pragma once

namespace torvane {

// The canvas pixel under a pointer coordinate given in logical units, `scale` pixels to a unit.
// Wayland sends positions in steps of 1/256 of a unit, and the compositor's libwayland takes its
// position to a step in one of two ways: up to 1.21 to the nearest step, from 1.22 on toward
// zero. The true position thus lies up to one step above the one sent, or half a step below.
// One step added before scaling puts a position on a pixel's edge, where a pointer moved in
// whole output pixels rests, back on its pixel either way, at any scale up to 100.
int pixelAt(double logical, double scale);

}  // namespace torvane
