#pragma once

#include <ostream>
#include <string>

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

}  // namespace torvane::e2e
