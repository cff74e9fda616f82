#include "tools/gesture_handlers.h"

#include "core/app_state.h"

namespace torvane {

GestureHandlers::GestureHandlers(CanvasSurface& canvas, EffectTimer& effectTimer,
                                 GestureDialogs& dialogs, SoundPlayer& sound,
                                 std::function<ScreenPoint()> pointer,
                                 const SharedBytes& frozenScreen)
    : context_{canvas, effectTimer, dialogs, sound, std::move(pointer), frozenScreen, {}} {}

void GestureHandlers::applyTool() {
  const Tool* tool = findTool(appState().currentTool);
  if (!tool) return;
  context_.canvas.setCursorImage(*tool->cursor);
  if (tool->pen) {
    context_.canvas.setPen(tool->pen->width, tool->pen->colour, tool->pen->mode);
  }
  if (tool->selected) tool->selected(context_);
  // The sound device opens and the tool's sound is converted when the tool is chosen, not at
  // start: the first press comes a pointer's travel later, when the sound is ready, and a user
  // who only draws never loads the sound libraries.
  if (tool->sound) context_.sound.prepare(*tool->sound, tool->soundLoops);
}

void GestureHandlers::leftPress(int x, int y) {
  GestureState& state = context_.state;
  state.buttonDown = true;
  // Everything a press-to-release leaves on the picture is undone as one.
  context_.canvas.beginGesture();
  state.lastX = x;
  state.lastY = y;
  const Tool* tool = findTool(appState().currentTool);
  if (!tool) return;
  if (tool->pressedCursor) context_.canvas.setCursorImage(*tool->pressedCursor);
  if (tool->effectPeriodMs > 0) context_.effectTimer.setPeriod(tool->effectPeriodMs);
  if (tool->press) tool->press(context_, x, y);
}

void GestureHandlers::mouseMove(int x, int y) {
  const Tool* tool = findTool(appState().currentTool);
  if (!context_.state.buttonDown || x >= context_.canvas.width() || y >= context_.canvas.height() ||
      !tool || !tool->move) {
    return;
  }
  tool->move(context_, x, y);
}

void GestureHandlers::leftRelease(int x, int y) {
  context_.state.buttonDown = false;
  const Tool* tool = findTool(appState().currentTool);
  if (tool && tool->release) tool->release(context_, x, y);
  context_.canvas.endGesture();
}

void GestureHandlers::rightRelease(int x, int y) {
  const Tool* tool = findTool(appState().currentTool);
  if (tool && tool->rightRelease) tool->rightRelease(context_, x, y);
}

void GestureHandlers::effectTick() {
  const Tool* tool = findTool(appState().currentTool);
  if (tool && tool->tick) tool->tick(context_);
}

}  // namespace torvane
