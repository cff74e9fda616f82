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
  const char* name = nullptr;  // UTF-8, its palette button's tooltip
  const ByteView* toolbarImage = nullptr;
  const ByteView* cursor = nullptr;  // while current and after a release
  // While the left button is down; nullptr keeps the cursor.
  const ByteView* pressedCursor = nullptr;
  const ByteView* sound = nullptr;        // nullptr: silent
  bool soundLoops = false;                // the sound loops until the button is released
  std::optional<Pen> pen = std::nullopt;  // empty: the pen keeps what the previous tool left
  int effectPeriodMs = 0;           // the effect timer's period while the button is down; 0: none
  TimedGesture selected = nullptr;  // after the cursor and the pen are set
  PointGesture press = nullptr;
  PointGesture move = nullptr;  // called only while the button is down inside the canvas
  PointGesture release = nullptr;
  PointGesture rightRelease = nullptr;
  TimedGesture tick = nullptr;
};

// Every tool, in ToolId order.
std::span<const Tool> allTools();

// nullptr for a value that is no ToolId.
const Tool* findTool(int tool);

// The tools a palette tab offers, in button order. Each tool is on one tab.
std::span<const ToolId> toolsOnPage(PalettePage page);

}  // namespace torvane
