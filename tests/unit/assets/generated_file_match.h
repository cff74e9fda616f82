#pragma once

#include <string>

#include "core/bytes.h"

namespace torvane::test {

// Whether a file the asset generator made on this machine matches the committed one, or what
// differs ("" when it matches). Sounds, the GIF and the procedural pictures come from integer or
// plain double arithmetic and must match byte for byte. Images rendered from a drawing go through
// the toolkit's anti-aliasing, whose rounding may differ by one between processors and whose
// edge coverage differs between toolkit releases: their headers and sizes must match exactly,
// their pixels within one unit per premultiplied channel away from the drawing's edges and within
// a few percent on them, and a hard-edged drawing may swap a few edge pixels for a neighbour's
// colour.
std::string generatedFileMismatch(const std::string& name, ByteView committed, ByteView produced);

}  // namespace torvane::test
