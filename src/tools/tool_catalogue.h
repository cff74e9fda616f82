#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "canvas/colour.h"
#include "canvas/mix_mode.h"
#include "core/bytes.h"

namespace torvane {

struct ToolContext;

// The current tool is held as a plain integer; these are its meaningful values. Unscoped so that
// the integer and the names mix freely.
enum ToolId : std::int32_t {
  Bucket = 0,
  Brush = 1,
  Pencil = 2,
  TextPen = 3,
  Stamp = 4,
  Ak47 = 5,
  Laser = 6,
  Highlighter = 7,
  PaintCan = 8,
  Flame = 9,
};

struct Pen {
  int width = 0;
  Colour colour = 0;
  MixMode mode = MixMode::CopyPen;

  bool operator==(const Pen&) const = default;
};

// The palette's tabs that hold tool buttons.
enum class PalettePage { Graffiti, Wreck, Other };

using PointGesture = void (*)(ToolContext& tool, int x, int y);
using TimedGesture = void (*)(ToolContext& tool);

// Everything one tool is: what the user sees of it and what it does. The gesture handlers do
// what every tool shares (the button state, the pressed cursor, the effect timer's start) and
// call the functions here for the rest; an empty function does nothing.
struct Tool {
  ToolId id;
  const char* name;  // UTF-8, its palette button's tooltip
  PalettePage page;
  const ByteView* toolbarImage;
  const ByteView* cursor;         // while current and after a release
  const ByteView* pressedCursor;  // while the left button is down; nullptr keeps the cursor
  const ByteView* sound;          // nullptr: silent
  bool soundLoops;                // the sound loops until the button is released
  std::optional<Pen> pen;         // empty: the pen keeps what the previous tool left
  int effectPeriodMs;             // the effect timer's period while the button is down; 0: none
  TimedGesture selected;          // after the cursor and the pen are set
  PointGesture press;
  PointGesture move;  // called only while the button is down inside the canvas
  PointGesture release;
  PointGesture rightRelease;
  TimedGesture tick;
};

// Every tool, in ToolId order.
std::span<const Tool> allTools();

// nullptr for a value that is no ToolId.
const Tool* findTool(int tool);

// The tools a palette tab offers, in button order.
std::span<const ToolId> toolsOnPage(PalettePage page);

}  // namespace torvane
