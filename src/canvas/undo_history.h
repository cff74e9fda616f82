#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/screen_geometry.h"
#include "formats/raster_image.h"

namespace torvane {

// The gestures that can be undone and redone. A gesture keeps, for each tile of the image it
// changed, the tile as it was before its first change: never a whole picture unless the gesture
// changed all of it. A tile of one colour keeps one pixel. Undoing a gesture swaps its tiles with
// the image's, so the same record then redoes it.
//
// The records stay within a budget of bytes; the oldest go first.
class UndoHistory {
 public:
  static constexpr int kTileSide = 32;
  static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;

  explicit UndoHistory(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

  // Forgets every gesture: the image was replaced or resized.
  void clear();

  // Starts recording a gesture on `image`, ending one still open.
  void beginGesture(const RasterImage& image);
  bool recording() const { return recording_; }
  // Keeps the tiles under `area` (clipped to the image) that this gesture has not changed yet.
  // Call it before the pixels change.
  void aboutToChange(const RasterImage& image, const Rect& area);
  // A gesture that changed something becomes the last one to undo and drops what could be
  // redone; one that changed nothing leaves the history as it was.
  void endGesture();

  // Puts the last gesture's tiles back and returns the area that changed; empty when there is
  // nothing to undo or a gesture is open.
  Rect undo(RasterImage& image);
  // Puts back the last undone gesture's tiles; the area that changed, or empty.
  Rect redo(RasterImage& image);

  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }
  // What the records hold, in bytes.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Record {
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<std::uint32_t> tiles;    // tile indices, row by row of tiles
    std::vector<std::uint32_t> offsets;  // where each tile starts in `pixels`, and the end
    Pixels pixels;  // the tiles' rows, or one pixel for a tile of one colour; huge pages for a wash
    Rect bounds;    // the tiles' union

    std::size_t bytes() const;
  };

  Record startRecord(const RasterImage& image) const;
  void keepTile(Record& record, const RasterImage& image, std::uint32_t tile) const;
  Rect tileArea(const Record& record, std::uint32_t tile) const;
  void putBack(const Record& record, RasterImage& image) const;
  bool swapInPlace(Record& record, RasterImage& image) const;
  Rect swapLast(std::deque<Record>& from, std::deque<Record>& to, RasterImage& image);
  void keepWithinBudget();
  void dropAll(std::deque<Record>& records);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::deque<Record> undo_;
  std::deque<Record> redo_;
  bool recording_ = false;
  Record open_;
  std::vector<std::uint8_t> kept_;  // per tile: kept by the open gesture
};

}  // namespace torvane
