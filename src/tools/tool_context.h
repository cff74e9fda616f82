#pragma once

#include <functional>

#include "canvas/canvas_surface.h"
#include "core/bytes.h"
#include "core/screen_geometry.h"
#include "tools/effect_timer.h"
#include "tools/gesture_dialogs.h"
#include "tools/sound_player.h"

namespace torvane {

// What the handlers remember between the canvas's events: the stroke in progress and the stamp.
struct GestureState {
  bool buttonDown = false;
  int lastX = 0;
  int lastY = 0;
  PictureId stampPicture = 0;  // the armed or the last-printed stamp; the canvas owns the picture
  bool customStampPending = false;  // the next Stamp release prints the picture the user chose
};

// What a tool's functions act on.
struct ToolContext {
  CanvasSurface& canvas;
  EffectTimer& effectTimer;
  GestureDialogs& dialogs;
  SoundPlayer& sound;
  std::function<ScreenPoint()> pointer;  // in canvas pixels, wherever the pointer is
  const SharedBytes& frozenScreen;       // the screen as captured at start, as a BMP file
  GestureState state;
};

}  // namespace torvane
