#pragma once

#include <variant>

#include "canvas/colour.h"

namespace torvane {

// How a drawn picture's pixels S replace the canvas's pixels D under them.
enum class PictureOp {
  Copy,    // S
  Invert,  // NOT S
  Xor,     // D XOR S
  Or,      // D OR S
  And,     // D AND S
};

// A copy that leaves D wherever S is exactly this colour, on all 24 bits: the picture's
// transparent colour. A value beyond 24 bits matches no pixel.
struct ColourKey {
  Colour colour = 0;
};

using PictureMode = std::variant<PictureOp, ColourKey>;

}  // namespace torvane
