#pragma once

#include <functional>

#include "canvas/canvas_surface.h"
#include "core/bytes.h"
#include "core/screen_geometry.h"
#include "tools/effect_timer.h"
#include "tools/gesture_dialogs.h"
#include "tools/sound_player.h"
#include "tools/tool_catalogue.h"
#include "tools/tool_context.h"

namespace torvane {

// The canvas's mouse handlers, the effect timer's tick and tool activation, for the current tool
// (AppState). Each does what every tool shares and calls the tool's own function for the rest;
// what they remember between events is theirs.
class GestureHandlers {
 public:
  // `frozenScreen` is read at each wash of the Bucket; it may be filled later.
  GestureHandlers(CanvasSurface& canvas, EffectTimer& effectTimer, GestureDialogs& dialogs,
                  SoundPlayer& sound, std::function<ScreenPoint()> pointer,
                  const SharedBytes& frozenScreen);

  // Gives the canvas the cursor and pen of the current tool. A value that is no tool changes
  // nothing.
  void applyTool();

  void leftPress(int x, int y);
  void mouseMove(int x, int y);
  void leftRelease(int x, int y);
  void rightRelease(int x, int y);
  void effectTick();

  const GestureState& state() const { return context_.state; }

 private:
  ToolContext context_;
};

}  // namespace torvane
