#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "harness/palette_driver.h"

namespace torvane::e2e {

// One edge of a 1024 x 768 screen: where a drag leaves the palette, where it snaps, where it hides
// once the pointer has gone, and a point on the strip that stays visible.
struct EdgeCase {
  const char* edge;
  int dropLeft, dropTop;
  int dockedLeft, dockedTop;
  int hiddenLeft, hiddenTop;
  int stripX, stripY;
};

inline void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.edge; }

// The same on every display system.
inline constexpr EdgeCase kEdgeCases[] = {
    {"top", 400, 5, 400, 0, 400, -98, 500, 2},
    {"left", 6, 300, 0, 300, -337, 300, 2, 350},
    {"right", 680, 300, 682, 300, 1019, 300, 1021, 350},
    {"bottom", 400, 660, 400, 665, 400, 763, 500, 765},
};

inline std::string edgeName(const EdgeCase& c) { return c.edge; }

// Whether the palette's top-left corner comes to (left, top) within two seconds, and if not,
// where it is.
::testing::AssertionResult paletteReaches(PaletteDriver& driver, int left, int top);

// Drags the palette towards the case's edge and checks that it snaps to the edge, hides once the
// pointer leaves it and comes back when the pointer touches the strip that stays visible.
void expectEdgeDocking(DesktopSession& session, PaletteDriver& driver, const EdgeCase& c);

}  // namespace torvane::e2e
