#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "canvas/canvas_host.h"
#include "canvas/colour.h"
#include "canvas/font_record.h"
#include "canvas/mix_mode.h"
#include "canvas/picture_mode.h"
#include "core/bytes.h"
#include "formats/raster_image.h"

namespace torvane {

using PictureId = std::int32_t;  // 0 = no picture

// The drawing surface: the canvas image, its background, pen, text style and pictures.
// Toolkit-free; the window behind CanvasHost shows what changes.
class CanvasSurface {
 public:
  explicit CanvasSurface(CanvasHost& host);
  ~CanvasSurface();

  void resize(int width, int height);
  int width() const;
  int height() const;
  const RasterImage& image() const;

  void setBackground(ByteView picture);
  // The same without a copy of its own: the picture never changes.
  void setBackground(SharedBytes picture);
  // Takes the pixels as its image, size and all, without a copy or a decoding: the screen as
  // captured at start, before its file exists. Until a picture is set, a resize fills new area
  // with the background colour. An empty image changes nothing.
  void adoptImage(RasterImage pixels);
  void setBackgroundColour(Colour colour);
  void setCursorImage(ByteView cursorFile);
  void setPen(int width, Colour colour, MixMode mode);
  void setPenColour(Colour colour);
  void setFont(const FontSpec& font);
  void setTextColour(Colour colour);

  void drawLine(int x1, int y1, int x2, int y2);
  void writeText(int x, int y, std::string_view gbkText);
  // An omitted width or height is the picture's own.
  void drawPicture(PictureId picture, int left, int top, std::optional<int> width = {},
                   std::optional<int> height = {}, const PictureMode& mode = PictureOp::Copy);

  // A gesture: every change of the image from here to endGesture() is undone and redone as one.
  // A change outside a gesture is one of its own.
  void beginGesture();
  void endGesture();
  // Undoes the last gesture, or redoes the last one undone; false when there is none or a
  // gesture is open. The pen, the font and the cursor stay as they are.
  bool undo();
  bool redo();

  // The program's own pictures, shared and kept.
  PictureId loadPicture(ByteView file);
  // A picture the user chose, kept until releasePicture().
  PictureId loadPicture(const std::string& path);
  // Frees a picture loaded from a path; the program's own pictures stay.
  void releasePicture(PictureId picture);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace torvane
