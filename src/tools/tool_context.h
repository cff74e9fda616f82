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
  std::int32_t buttonDown = 0;
  std::int32_t lastX = 0;
  std::int32_t lastY = 0;
  PictureId stampPicture = 0;  // the armed or the last-printed stamp; the canvas owns the picture
  std::int32_t customStampPending = 0;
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
