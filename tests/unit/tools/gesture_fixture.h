/*
 * Shared fixture that wires GestureHandlers to a real CanvasSurface, to an EffectTimer whose tick
 * calls back into the handlers, to scripted dialogs and to a recording sound player. The host
 * records cursors and text lines instead of rendering them, leaving one black pixel per line. The
 * constructor resets the global AppState and sets a white 400 x 300 BMP as the background, which
 * tests set again to get back to white. select() writes the tool into AppState before applying it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "canvas/canvas_surface.h"
#include "core/app_state.h"
#include "formats/bmp_file.h"
#include "formats/cursor_file.h"
#include "tools/gesture_handlers.h"
#include "unit/tools/recording_sound.h"

namespace torvane::test {

inline constexpr int kWidth = 400;
inline constexpr int kHeight = 300;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlack = 0xFF000000u;

// Built once and kept for the process; argc and argv are static because Qt refers to them while
// the application lives.
inline QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "gesture_handlers_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

class RecordingHost : public CanvasHost {
 public:
  void imageChanged(const Rect&) override {}
  void cursorChanged(const CursorImage* cursor) override {
    // Keeps a copy of the cursor rather than the pointer, and nullopt when the cursor is cleared.
    cursor_ = cursor ? std::optional<CursorImage>(*cursor) : std::nullopt;
  }
  // A fixed line height, whatever the font.
  int textLineHeight(const FontSpec*) override { return 10; }
  Rect drawTextLine(RasterImage& image, int x, int y, std::string_view line, const FontSpec* font,
                    Colour colour) override {
    lines.emplace_back(x, y, std::string(line));
    lastFont = font ? std::optional<FontSpec>(*font) : std::nullopt;
    lastColour = colour;
    image.row(y)[x] = kBlack;  // one mark per line is enough to see where it went
    return {x, y, 1, 1};
  }
  const std::optional<CursorImage>& cursor() const { return cursor_; }
  std::vector<std::tuple<int, int, std::string>> lines;
  std::optional<FontSpec> lastFont;  // of the last line drawn
  Colour lastColour = 0;

 private:
  std::optional<CursorImage> cursor_;
};

class ScriptedDialogs : public GestureDialogs {
 public:
  std::optional<std::string> inputBox(std::string_view title, std::string_view prompt) override {
    asked.emplace_back(std::string(title) + "|" + std::string(prompt));
    return next(texts);
  }
  std::optional<FontChoice> chooseFont() override { return next(fonts); }
  std::optional<std::string> choosePictureFile(std::string_view title,
                                               std::string_view filter) override {
    asked.emplace_back(std::string(title) + "|" + std::string(filter));
    return next(paths);
  }
  std::deque<std::optional<std::string>> texts;
  std::deque<std::optional<FontChoice>> fonts;
  std::deque<std::optional<std::string>> paths;
  std::vector<std::string> asked;

 private:
  template <typename T>
  static std::optional<T> next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto value = queue.front();
    queue.pop_front();
    return value;
  }
};

// The gesture handlers on a white 400 x 300 canvas, with dialogs that answer from queues and a
// sound player that records what it is asked.
class GestureFixture : public ::testing::Test {
 protected:
  // Members are built in declaration order, not in the order of this list: host, frozenScreen,
  // canvas, dialogs, sound, timer, handlers, pointer. frozenScreen is still empty when handlers is
  // built and only gets its bitmap in the body; pointer is read through the lambda only when the
  // lambda is called.
  GestureFixture()
      : canvas(host),
        timer([this] { handlers.effectTick(); }),
        handlers(
            canvas, timer, dialogs, sound, [this] { return pointer; }, frozenScreen) {
    application();
    // Resets the global state so one test's tool and settings do not carry into the next.
    appState() = AppState{};
    frozenScreen = std::make_shared<const Bytes>(encodeBmp(RasterImage(kWidth, kHeight, kWhite)));
    canvas.resize(kWidth, kHeight);
    canvas.setBackground(frozenScreen);
  }

  // Stores the id in AppState first, then applies it, so applyTool sees the new value.
  void select(int tool) {
    appState().currentTool = tool;
    handlers.applyTool();
  }
  // Compares the hotspot and pixels of the shown cursor with the decoded file; gives false when no
  // cursor is shown or the file does not parse.
  bool cursorIs(ByteView file) const {
    const auto expected = parseCursorFile(file);
    return host.cursor() && expected && host.cursor()->hotX == expected->hotX &&
           host.cursor()->hotY == expected->hotY && host.cursor()->argb == expected->argb;
  }
  std::uint32_t px(int x, int y) const { return canvas.image().at(x, y); }
  // Counts every pixel that is not exactly white.
  int changedPixels() const {
    return static_cast<int>(std::count_if(canvas.image().pixels.begin(),
                                          canvas.image().pixels.end(),
                                          [](std::uint32_t p) { return p != kWhite; }));
  }

  RecordingHost host;
  SharedBytes frozenScreen;
  CanvasSurface canvas;
  ScriptedDialogs dialogs;
  RecordingSound sound;
  EffectTimer timer;
  GestureHandlers handlers;
  // The pointer lambda returns this value, so a test moves it to steer where effect ticks land.
  ScreenPoint pointer{200, 150};
};

}  // namespace torvane::test
