/*
 * Keeps the canvas picture together with what is needed to rebuild it: the background bytes or
 * colour, pen, font, text colour and loaded pictures, all inside a private State. Every drawing
 * call routes its change through State::Change, which records the area before it is touched and
 * opens its own undo gesture unless the caller already holds one through beginGesture and
 * endGesture. After drawing, only the area that changed is reported to the host through
 * imageChanged. Resizing and adopting a ready image clear the history, since its kept areas belong
 * to the old pixels.
 */
#include "canvas/canvas_surface.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "canvas/line_raster.h"
#include "canvas/mix_mode.h"
#include "canvas/picture_drawing.h"
#include "canvas/picture_store.h"
#include "canvas/undo_history.h"
#include "formats/bmp_file.h"
#include "formats/cursor_file.h"
#include "formats/picture_decoder.h"
#include "formats/picture_limits.h"

namespace torvane {
namespace {

// The desktop's face colour until the window supplies its own.
constexpr Colour kDefaultFaceColour = rgb(240, 240, 240);
// Pen widths are clamped to this range in setPen.
constexpr int kMaxPenWidth = 32767;
// Pixels added between text lines on top of the host's line height.
constexpr int kLineGap = 2;

// Fills `image` from the background picture tiled from (0, 0); only the colour when the bytes do
// not decode. A BMP that covers the whole canvas (the captured screen) is decoded straight into it.
bool paintBackground(RasterImage& image, ByteView picture, Colour colour) {
  // The fast path needs a BMP at least as large as the canvas in both directions, so it is decoded
  // straight in without tiling.
  if (recognisePicture(picture) == PictureKind::Bmp) {
    const std::optional<BmpLayout> layout = readBmpLayout(picture);
    if (layout && layout->width >= image.width && layout->height >= image.height) {
      decodeBmpPixels(picture, *layout, image);
      return true;
    }
  }
  // An allocation failure while decoding counts the same as bytes that do not decode.
  std::optional<RasterImage> decoded;
  try {
    decoded = decodePicture(picture);
  } catch (const std::bad_alloc&) {
  }
  if (!decoded) {
    std::fill(image.pixels.begin(), image.pixels.end(), pixelFromColour(colour));
    // false makes rebuildFromBackground drop the bytes, so later rebuilds use only the colour.
    return false;
  }
  tilePicture(image, *decoded);
  return true;
}

Rect wholeImage(const RasterImage& image) { return {0, 0, image.width, image.height}; }

// Sums are taken in 64 bits so x + width cannot overflow int. Example: {-5, 10, 20, 100} on a 64 x
// 48 image gives {0, 10, 15, 38}.
Rect clipTo(const Rect& r, const RasterImage& image) {
  const int left = std::max(r.x, 0);
  const int top = std::max(r.y, 0);
  const int right =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{r.x} + r.width, image.width));
  const int bottom =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{r.y} + r.height, image.height));
  return {left, top, right - left, bottom - top};
}

// Lines of GBK text split at CR, LF and CR LF.
std::vector<std::string_view> splitLines(std::string_view text) {
  // Example: "a\r\nb\nc\n" gives "a", "b", "c" and a final empty line; CR LF counts as one break
  // because of the skip below.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

struct CanvasSurface::State {
  explicit State(CanvasHost& h) : host(h) {}

  CanvasHost& host;
  // Starts as a single pixel in the face colour until resize gives a real size.
  RasterImage image{1, 1, pixelFromColour(kDefaultFaceColour)};
  SharedBytes background;
  Colour backgroundColour = kDefaultFaceColour;
  int penWidth = 0;
  Colour penColour = 0;
  MixMode penMode = MixMode::CopyPen;
  std::optional<FontSpec> font;
  Colour textColour = 0;
  PictureStore pictures;
  // Kept in State so each drawLine reuses its capacity instead of allocating.
  std::vector<Span> spans;  // reused by every drawLine
  UndoHistory history;

  // Keeps what `area` holds before it changes, for undo.
  void keep(const Rect& area) { history.aboutToChange(image, area); }

  // A change of the image: part of the open gesture, or a gesture of its own.
  class Change {
   public:
    // own_ is true only when no gesture is recording, so a lone change becomes its own undo step
    // and a change inside an open gesture joins it.
    explicit Change(State& state, const Rect& area = {})
        : state_(state), own_(!state.history.recording()) {
      if (own_) state_.history.beginGesture(state_.image);
      // Records the area in the constructor, so a Change must exist before the image is touched.
      state_.keep(area);
    }
    ~Change() {
      if (own_) state_.history.endGesture();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

   private:
    State& state_;
    bool own_;
  };

  void rebuildFromBackground() {
    // Without bytes an empty view is passed, which falls through to the colour fill.
    if (!paintBackground(image, background ? ByteView(*background) : ByteView(),
                         backgroundColour)) {
      background.reset();
    }
  }
};

CanvasSurface::CanvasSurface(CanvasHost& host) : state_(std::make_unique<State>(host)) {}

CanvasSurface::~CanvasSurface() = default;

void CanvasSurface::resize(int width, int height) {
  State& s = *state_;
  // Each side is clamped to between 1 and kMaxPictureSide; the clamp is done in 64 bits before
  // narrowing to int.
  width = static_cast<int>(std::clamp<std::int64_t>(width, 1, kMaxPictureSide));
  height = static_cast<int>(std::clamp<std::int64_t>(height, 1, kMaxPictureSide));
  // Same size: nothing is rebuilt and the undo history survives.
  if (width == s.image.width && height == s.image.height) return;
  try {
    RasterImage next(width, height);
    // After the swap next holds the old pixels and s.image the new, blank one; the background is
    // painted first and copyOverlap is then given both.
    std::swap(next, s.image);
    s.rebuildFromBackground();
    copyOverlap(s.image, next);
  } catch (const std::bad_alloc&) {
    // On allocation failure the history is not cleared and the host is not told.
    return;
  }
  // Kept areas describe the old size, so undo across a resize is impossible.
  s.history.clear();
  s.host.imageChanged(wholeImage(s.image));
}

int CanvasSurface::width() const { return state_->image.width; }

int CanvasSurface::height() const { return state_->image.height; }

const RasterImage& CanvasSurface::image() const { return state_->image; }

void CanvasSurface::setBackground(ByteView picture) {
  const State& s = *state_;
  // The view points at the bytes already held: the shared copy is reused instead of being copied
  // from itself.
  if (s.background && picture.data() == s.background->data() &&
      picture.size() == s.background->size()) {
    setBackground(s.background);
    return;
  }
  SharedBytes copy;
  try {
    // If the copy cannot be allocated, copy stays null and the background becomes the colour
    // alone.
    copy = std::make_shared<const Bytes>(picture.begin(), picture.end());
  } catch (const std::bad_alloc&) {
  }
  setBackground(std::move(copy));
}

void CanvasSurface::setBackground(SharedBytes picture) {
  State& s = *state_;
  // Covering the whole image makes a background change one undoable step.
  const State::Change change(s, wholeImage(s.image));
  s.background = std::move(picture);
  s.rebuildFromBackground();
  s.host.imageChanged(wholeImage(s.image));
}

void CanvasSurface::adoptImage(RasterImage pixels) {
  State& s = *state_;
  // An empty image is ignored and the current picture stays.
  if (pixels.pixels.empty()) return;
  // The adopted pixels replace any background, so a later resize or colour change rebuilds from
  // the colour only.
  s.background.reset();
  s.image = std::move(pixels);
  s.history.clear();
  s.host.imageChanged(wholeImage(s.image));
}

void CanvasSurface::setBackgroundColour(Colour colour) {
  State& s = *state_;
  const State::Change change(s, wholeImage(s.image));
  s.backgroundColour = colour;
  s.rebuildFromBackground();
  s.host.imageChanged(wholeImage(s.image));
}

void CanvasSurface::setCursorImage(ByteView cursorFile) {
  const std::optional<CursorImage> cursor = parseCursorFile(cursorFile);
  // A cursor file that does not parse passes nullptr, which the host shows as the standard arrow.
  state_->host.cursorChanged(cursor ? &*cursor : nullptr);
}

void CanvasSurface::setPen(int width, Colour colour, MixMode mode) {
  State& s = *state_;
  s.penWidth = std::clamp(width, 0, kMaxPenWidth);
  s.penColour = colour;
  s.penMode = mode;
}

void CanvasSurface::setPenColour(Colour colour) { state_->penColour = colour; }

void CanvasSurface::setFont(const FontSpec& font) { state_->font = font; }

void CanvasSurface::setTextColour(Colour colour) { state_->textColour = colour; }

void CanvasSurface::drawLine(int x1, int y1, int x2, int y2) {
  State& s = *state_;
  s.spans.clear();
  // Widths 0 and 1 both draw a thin line.
  if (s.penWidth <= 1) {
    appendThinLineSpans(x1, y1, x2, y2, s.image.width, s.image.height, s.spans);
  } else {
    appendWideLineSpans(x1, y1, x2, y2, s.penWidth, s.image.width, s.image.height, s.spans);
  }
  // A line wholly outside the image yields no spans, and so neither an undo step nor a repaint.
  if (s.spans.empty()) return;

  // Opened with an empty area; each span is then recorded separately, so only touched pixels are
  // kept.
  const State::Change change(s);
  for (const Span& span : s.spans) s.keep({span.left, span.y, span.right - span.left, 1});
  const SpanMix mix = spanMixFor(s.penMode, pixelFromColour(s.penColour));
  int left = std::numeric_limits<int>::max();
  int right = std::numeric_limits<int>::min();
  for (const Span& span : s.spans) {
    mixSpan(mix, s.image.row(span.y) + span.left, span.right - span.left);
    left = std::min(left, span.left);
    right = std::max(right, span.right);
  }
  // The vertical extent is taken from the first and last span only, so the span builders must emit
  // spans in row order.
  const int top = std::min(s.spans.front().y, s.spans.back().y);
  const int bottom = std::max(s.spans.front().y, s.spans.back().y) + 1;
  s.host.imageChanged({left, top, right - left, bottom - top});
}

void CanvasSurface::writeText(int x, int y, std::string_view gbkText) {
  State& s = *state_;
  if (gbkText.empty()) return;
  const FontSpec* font = s.font ? &*s.font : nullptr;
  // Example: a line height of 14 gives an advance of 16.
  const std::int64_t advance = std::int64_t{s.host.textLineHeight(font)} + kLineGap;
  const std::vector<std::string_view> lines = splitLines(gbkText);
  // Glyphs may reach a little left of and above their line: a line's height around the text.
  const std::int64_t margin = std::min<std::int64_t>(advance, kMaxPictureSide);
  const std::int64_t textTop = std::max<std::int64_t>(y - margin, 0);
  const std::int64_t textBottom = y + advance * static_cast<std::int64_t>(lines.size()) + margin;
  const std::int64_t textLeft = std::max<std::int64_t>(x - margin, 0);
  const State::Change change(
      s, clipTo({static_cast<int>(std::min<std::int64_t>(textLeft, s.image.width)),
                 static_cast<int>(std::min<std::int64_t>(textTop, s.image.height)), s.image.width,
                 static_cast<int>(std::min<std::int64_t>(textBottom - textTop, s.image.height))},
                s.image));
  Rect changed;
  std::int64_t top = y;
  for (std::string_view line : lines) {
    // A line whose top falls outside int range stops drawing, along with the lines after it.
    if (top < std::numeric_limits<int>::min() || top > std::numeric_limits<int>::max()) break;
    changed = unite(
        changed, s.host.drawTextLine(s.image, x, static_cast<int>(top), line, font, s.textColour));
    top += advance;
  }
  // The host reports clipped areas, but their union is clipped again before it is reported.
  changed = clipTo(changed, s.image);
  if (!changed.empty()) s.host.imageChanged(changed);
}

void CanvasSurface::drawPicture(PictureId picture, int left, int top, std::optional<int> width,
                                std::optional<int> height, const PictureMode& mode) {
  State& s = *state_;
  const PictureOnGround* source = s.pictures.find(picture);
  // An unknown or released id draws nothing and records no undo step.
  if (!source) return;
  const State::Change change(
      s, {left, top, width.value_or(source->width), height.value_or(source->height)});
  const Rect changed = drawPictureOnto(s.image, *source, left, top, width.value_or(source->width),
                                       height.value_or(source->height), mode);
  if (!changed.empty()) s.host.imageChanged(changed);
}

// Later changes see a recording history and join this gesture until endGesture.
void CanvasSurface::beginGesture() { state_->history.beginGesture(state_->image); }

void CanvasSurface::endGesture() { state_->history.endGesture(); }

bool CanvasSurface::undo() {
  State& s = *state_;
  // An empty area means nothing was left to undo; the result is then false and the host is not
  // told.
  const Rect changed = s.history.undo(s.image);
  if (!changed.empty()) s.host.imageChanged(changed);
  return !changed.empty();
}

bool CanvasSurface::redo() {
  State& s = *state_;
  // Mirrors undo: false and no repaint when nothing was left to redo.
  const Rect changed = s.history.redo(s.image);
  if (!changed.empty()) s.host.imageChanged(changed);
  return !changed.empty();
}

// The bytes are given to the picture store; the id is what drawPicture and releasePicture take.
PictureId CanvasSurface::loadPicture(ByteView file) { return state_->pictures.add(file); }

PictureId CanvasSurface::loadPicture(const std::string& path) {
  return state_->pictures.addFile(path);
}

void CanvasSurface::releasePicture(PictureId picture) { state_->pictures.release(picture); }

}  // namespace torvane
