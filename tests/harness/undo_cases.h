#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/desktop_session.h"
#include "harness/palette_driver.h"
#include "harness/pixels.h"

namespace torvane::e2e {

// Undo and redo through the keyboard, the same on every desktop of 1024 x 768 with the palette
// where the program opened it: each kind of gesture is undone to the screen before it and
// redone to the screen after it, pixel for pixel, outside the palette.
// `answerInputBox` types its text into the program's input box once it shows, and confirms it.
using AnswerInputBox = std::function<void(const std::string& text)>;
void expectEachGestureUndoneAndRedone(DesktopSession& session, PaletteDriver& driver,
                                      const AnswerInputBox& answerInputBox);

// A new gesture after an undo leaves nothing to redo; undo still reaches the gesture before.
// The keys work with the keyboard on the palette, after a click on its tabs.
void expectRedoDroppedByANewGesture(DesktopSession& session, PaletteDriver& driver);

}  // namespace torvane::e2e
