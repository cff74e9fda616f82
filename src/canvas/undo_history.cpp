#include "canvas/undo_history.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace torvane {
namespace {

constexpr int kSide = UndoHistory::kTileSide;

int tilesAcross(int width) { return (width + kSide - 1) / kSide; }

bool oneColour(const RasterImage& image, const Rect& area) {
  const std::uint32_t first = image.row(area.y)[area.x];
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint32_t* row = image.row(y) + area.x;
    if (!std::all_of(row, row + area.width, [first](std::uint32_t p) { return p == first; })) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t UndoHistory::Record::bytes() const {
  return sizeof(Record) +
         (tiles.capacity() + offsets.capacity() + pixels.capacity()) * sizeof(std::uint32_t);
}

void UndoHistory::clear() {
  dropAll(undo_);
  dropAll(redo_);
  open_ = {};
  kept_.clear();
}

void UndoHistory::beginGesture(const RasterImage& image) {
  if (recording_) endGesture();
  recording_ = true;
  open_ = startRecord(image);
  const std::size_t tiles =
      static_cast<std::size_t>(tilesAcross(image.width)) * tilesAcross(image.height);
  if (kept_.size() != tiles) {
    // All zero between gestures: endGesture() clears what a gesture set.
    kept_.assign(tiles, 0);
  }
}

void UndoHistory::aboutToChange(const RasterImage& image, const Rect& area) {
  if (!recording_ || image.width != open_.imageWidth || image.height != open_.imageHeight) return;
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min<std::int64_t>(std::int64_t{area.x} + area.width, image.width);
  const int bottom = std::min<std::int64_t>(std::int64_t{area.y} + area.height, image.height);
  if (left >= right || top >= bottom) return;

  const int across = tilesAcross(image.width);
  try {
    // Room for every tile of the area at once: a wash keeps the whole image without regrowing.
    const int tilesLeft = left / kSide * kSide;
    const int tilesTop = top / kSide * kSide;
    const int tilesRight = std::min(((right - 1) / kSide + 1) * kSide, image.width);
    const int tilesBottom = std::min(((bottom - 1) / kSide + 1) * kSide, image.height);
    const std::size_t most = static_cast<std::size_t>(tilesRight - tilesLeft) *
                             static_cast<std::size_t>(tilesBottom - tilesTop);
    if (open_.pixels.size() + most > open_.pixels.capacity()) {
      open_.pixels.reserve(std::max(open_.pixels.size() + most, 2 * open_.pixels.capacity()));
    }
    for (int ty = top / kSide; ty <= (bottom - 1) / kSide; ++ty) {
      for (int tx = left / kSide; tx <= (right - 1) / kSide; ++tx) {
        const auto tile = static_cast<std::uint32_t>(ty * across + tx);
        if (kept_[tile]) continue;
        keepTile(open_, image, tile);
        kept_[tile] = 1;
      }
    }
  } catch (const std::bad_alloc&) {
    // Without memory for the old tiles the gesture cannot be undone, and the ones before it would
    // put back tiles under it: the history starts again after this gesture.
    clear();
    recording_ = false;
  }
}

void UndoHistory::endGesture() {
  if (!recording_) return;
  recording_ = false;
  for (const std::uint32_t tile : open_.tiles) kept_[tile] = 0;
  if (open_.tiles.empty()) return;
  if (open_.pixels.capacity() - open_.pixels.size() > open_.pixels.capacity() / 4) {
    open_.pixels.shrink_to_fit();
  }
  dropAll(redo_);
  bytes_ += open_.bytes();
  undo_.push_back(std::exchange(open_, {}));
  keepWithinBudget();
}

Rect UndoHistory::undo(RasterImage& image) {
  if (recording_ || undo_.empty()) return {};
  return swapLast(undo_, redo_, image);
}

Rect UndoHistory::redo(RasterImage& image) {
  if (recording_ || redo_.empty()) return {};
  return swapLast(redo_, undo_, image);
}

UndoHistory::Record UndoHistory::startRecord(const RasterImage& image) const {
  Record record;
  record.imageWidth = image.width;
  record.imageHeight = image.height;
  record.offsets.push_back(0);
  return record;
}

void UndoHistory::keepTile(Record& record, const RasterImage& image, std::uint32_t tile) const {
  const Rect area = tileArea(record, tile);
  record.tiles.push_back(tile);
  if (oneColour(image, area)) {
    record.pixels.push_back(image.row(area.y)[area.x]);
  } else {
    for (int y = area.y; y < area.y + area.height; ++y) {
      const std::uint32_t* row = image.row(y) + area.x;
      record.pixels.insert(record.pixels.end(), row, row + area.width);
    }
  }
  record.offsets.push_back(static_cast<std::uint32_t>(record.pixels.size()));
  record.bounds = unite(record.bounds, area);
}

Rect UndoHistory::tileArea(const Record& record, std::uint32_t tile) const {
  const int across = tilesAcross(record.imageWidth);
  const int x = static_cast<int>(tile % across) * kSide;
  const int y = static_cast<int>(tile / across) * kSide;
  return {x, y, std::min(kSide, record.imageWidth - x), std::min(kSide, record.imageHeight - y)};
}

void UndoHistory::putBack(const Record& record, RasterImage& image) const {
  for (std::size_t i = 0; i < record.tiles.size(); ++i) {
    const Rect area = tileArea(record, record.tiles[i]);
    const std::uint32_t* kept = record.pixels.data() + record.offsets[i];
    const bool single = record.offsets[i + 1] - record.offsets[i] == 1;
    for (int y = area.y; y < area.y + area.height; ++y) {
      std::uint32_t* row = image.row(y) + area.x;
      if (single) {
        std::fill(row, row + area.width, *kept);
      } else {
        std::copy(kept, kept + area.width, row);
        kept += area.width;
      }
    }
  }
}

// Swaps the record's tiles with the image's in the record's own memory: a tile kept whole takes
// the image's tile whole, of one colour or not, and a tile kept as one pixel takes the image's
// where it is of one colour too; false, changing nothing, where one is not. Undoing a change of
// the whole screen then touches each pixel once and takes no memory.
bool UndoHistory::swapInPlace(Record& record, RasterImage& image) const {
  for (std::size_t i = 0; i < record.tiles.size(); ++i) {
    const bool single = record.offsets[i + 1] - record.offsets[i] == 1;
    if (single && !oneColour(image, tileArea(record, record.tiles[i]))) return false;
  }
  for (std::size_t i = 0; i < record.tiles.size(); ++i) {
    const Rect area = tileArea(record, record.tiles[i]);
    std::uint32_t* kept = record.pixels.data() + record.offsets[i];
    if (record.offsets[i + 1] - record.offsets[i] == 1) {
      const std::uint32_t now = image.row(area.y)[area.x];
      for (int y = area.y; y < area.y + area.height; ++y) {
        std::fill_n(image.row(y) + area.x, area.width, *kept);
      }
      *kept = now;
      continue;
    }
    for (int y = area.y; y < area.y + area.height; ++y) {
      std::swap_ranges(kept, kept + area.width, image.row(y) + area.x);
      kept += area.width;
    }
  }
  return true;
}

// Moves the last record of `from` to `to`, as the tiles the image holds now, and puts its own
// tiles back into the image.
Rect UndoHistory::swapLast(std::deque<Record>& from, std::deque<Record>& to, RasterImage& image) {
  Record& last = from.back();
  if (last.imageWidth != image.width || last.imageHeight != image.height) {
    clear();
    return {};
  }
  if (swapInPlace(last, image)) {
    const Rect changed = last.bounds;
    to.push_back(std::move(last));
    from.pop_back();
    return changed;
  }
  Record now = startRecord(image);
  try {
    now.tiles.reserve(last.tiles.size());
    now.offsets.reserve(last.offsets.size());
    now.pixels.reserve(last.pixels.size());
    for (const std::uint32_t tile : last.tiles) keepTile(now, image, tile);
  } catch (const std::bad_alloc&) {
    return {};
  }
  putBack(last, image);
  bytes_ -= last.bytes();
  from.pop_back();
  bytes_ += now.bytes();
  const Rect changed = now.bounds;
  to.push_back(std::move(now));
  keepWithinBudget();
  return changed;
}

void UndoHistory::keepWithinBudget() {
  while (bytes_ > budget_ && !undo_.empty()) {
    bytes_ -= undo_.front().bytes();
    undo_.pop_front();
  }
  while (bytes_ > budget_ && !redo_.empty()) {
    bytes_ -= redo_.front().bytes();
    redo_.pop_front();
  }
}

void UndoHistory::dropAll(std::deque<Record>& records) {
  for (const Record& record : records) bytes_ -= record.bytes();
  records.clear();
}

}  // namespace torvane
