#pragma once

#include <optional>

#include "core/bytes.h"
#include "formats/cursor_image.h"

namespace torvane {

// What the alpha bytes of 32-bit pixels mean: transparency when any of them is non-zero, as in
// cursors, or nothing, as in the toolbar's image-list entries.
enum class MaskedAlpha { WhenPresent, Ignored };

// A bitmap as cursors and image lists store it: a 40-byte (or longer) info header, palette, colour
// rows and AND-mask rows, both bottom-up, the stored height counting both halves. A set mask bit
// makes the pixel transparent (0); every other pixel is opaque. Nothing when any header, size or
// offset is wrong, or when the mask is needed and missing.
std::optional<CursorImage> parseMaskedBitmap(ByteView dib, MaskedAlpha alpha);

// The first image of a cursor file (type 2): 32-bit colour with alpha (the AND mask when every
// alpha is 0), or 1, 4, 8 or 24 bits with a palette and the AND mask. The image takes the directory
// entry's size (nearest-neighbour when the bitmap differs) and the entry's hotspot. Nothing when
// any header, size or offset is wrong.
std::optional<CursorImage> parseCursorFile(ByteView file);

}  // namespace torvane
