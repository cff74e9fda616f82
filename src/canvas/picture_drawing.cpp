/*
 * Draws pictures onto the canvas image. drawPictureOnto clips the destination rectangle to the
 * target, picks a per-pixel mix from the mode and passes both to drawRows, which maps each target
 * pixel back to a picture pixel by nearest-neighbour scaling. tilePicture and copyOverlap fill the
 * target from a tile or a source image by plain row copies. Every mix drawPictureOnto uses writes
 * alpha 0xFF, or leaves the target pixel as it was.
 */
#include "canvas/picture_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

#include "canvas/colour.h"

namespace torvane {
namespace {

using i64 = std::int64_t;

constexpr std::uint32_t kAlpha = 0xFF000000u;

// Each pixel D of `area` becomes mix(D, S), S the picture pixel shown there; each mix gets a loop
// of its own. The work is the area's, however large the picture's ground.
template <typename Mix>
void drawRows(RasterImage& target, const PictureOnGround& picture, const Rect& area, i64 left,
              i64 top, i64 width, i64 height, Mix mix) {
  const RasterImage& stored = picture.stored;
  // The stored column each column of the area shows, or -1 where it shows the ground.
  std::vector<int> columns(area.width);
  for (int i = 0; i < area.width; ++i) {
    // Nearest neighbour onto the ground, then shifted into the stored image. For example, a ground
    // 100 wide drawn 200 wide maps offset 5 to 5 * 100 / 200 = 2. The offset is never negative,
    // because area.x >= left, so the division floors.
    const i64 column = (area.x + i - left) * picture.width / width - picture.left;
    columns[i] = column >= 0 && column < stored.width ? static_cast<int>(column) : -1;
  }
  const std::uint32_t ground = picture.ground;
  for (int y = area.y; y < area.y + area.height; ++y) {
    // A row outside the stored image shows only the ground colour across the whole area.
    const i64 storedRow = (y - top) * picture.height / height - picture.top;
    std::uint32_t* row = target.row(y) + area.x;
    if (storedRow < 0 || storedRow >= stored.height) {
      for (int i = 0; i < area.width; ++i) row[i] = mix(row[i], ground);
      continue;
    }
    const std::uint32_t* source = stored.row(static_cast<int>(storedRow));
    for (int i = 0; i < area.width; ++i) {
      row[i] = mix(row[i], columns[i] >= 0 ? source[columns[i]] : ground);
    }
  }
}

}  // namespace

Rect drawPictureOnto(RasterImage& target, const PictureOnGround& picture, int left, int top,
                     int width, int height, const PictureMode& mode) {
  // An empty Rect tells the caller nothing changed.
  if (width < 1 || height < 1 || picture.width < 1 || picture.height < 1) return {};
  const i64 x0 = std::max<i64>(left, 0);
  const i64 y0 = std::max<i64>(top, 0);
  // Summed in 64 bits, so a large left plus width cannot overflow int.
  const i64 x1 = std::min<i64>(i64{left} + width, target.width);
  const i64 y1 = std::min<i64>(i64{top} + height, target.height);
  if (x0 >= x1 || y0 >= y1) return {};
  const Rect area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0)};

  // Generic lambda: each mix passed in gets its own drawRows instance with the mix inlined in its
  // loops.
  const auto draw = [&](auto mix) {
    drawRows(target, picture, area, left, top, width, height, mix);
  };
  if (const auto* key = std::get_if<ColourKey>(&mode)) {
    // A key beyond 24 bits becomes a pixel without alpha, which no drawn pixel equals.
    const std::uint32_t keyPixel = key->colour <= 0xFFFFFF ? pixelFromColour(key->colour) : 0u;
    // The alpha bit is forced on before comparing, because keyPixel always carries alpha 0xFF.
    draw([keyPixel](std::uint32_t d, std::uint32_t s) {
      return (s | kAlpha) == keyPixel ? d : s | kAlpha;
    });
    return area;
  }
  switch (std::get<PictureOp>(mode)) {
    case PictureOp::Copy:
      draw([](std::uint32_t, std::uint32_t s) { return s | kAlpha; });
      break;
    case PictureOp::Invert:
      draw([](std::uint32_t, std::uint32_t s) { return ~s | kAlpha; });
      break;
    case PictureOp::Xor:
      draw([](std::uint32_t d, std::uint32_t s) { return (d ^ s) | kAlpha; });
      break;
    case PictureOp::Or:
      draw([](std::uint32_t d, std::uint32_t s) { return d | s | kAlpha; });
      break;
    case PictureOp::And:
      draw([](std::uint32_t d, std::uint32_t s) { return (d & s) | kAlpha; });
      break;
  }
  return area;
}

void tilePicture(RasterImage& target, const RasterImage& tile) {
  if (tile.width < 1 || tile.height < 1) return;
  for (int y = 0; y < target.height; ++y) {
    // Target row y repeats tile row y % tile.height.
    const std::uint32_t* source = tile.row(y % tile.height);
    std::uint32_t* row = target.row(y);
    for (int x = 0; x < target.width; x += tile.width) {
      // The last copy in a row is cut to what remains. For example, a target 10 wide with a tile 4
      // wide copies 4, 4, then 2 pixels.
      const int count = std::min(tile.width, target.width - x);
      std::memcpy(row + x, source, sizeof(std::uint32_t) * count);
    }
  }
}

void copyOverlap(RasterImage& target, const RasterImage& source) {
  const int width = std::min(target.width, source.width);
  const int height = std::min(target.height, source.height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(target.row(y), source.row(y), sizeof(std::uint32_t) * width);
  }
}

}  // namespace torvane
