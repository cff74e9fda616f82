/*
 * Turns one toolbar image-list entry into an opaque top-down raster by validating the header and
 * then handing decoding to the cursor file's masked-bitmap parser.
 */
#include "assets/toolbar_image.h"

#include "formats/cursor_file.h"
#include "formats/little_endian.h"

namespace torvane {
namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr std::uint32_t kBitsPerPixel = 32;
constexpr std::uint32_t kToolbarBackground = 0xFFFFFFFFu;

}  // namespace

RasterImage toolbarImagePixels(ByteView dib) {
  // Offset 0 holds the header's own size and offset 14 its bit count; both must match exactly.
  if (dib.size() < kHeaderSize || readU32(dib, 0) != kHeaderSize ||
      readU16(dib, 14) != kBitsPerPixel) {
    return {};
  }
  const std::optional<CursorImage> entry = parseMaskedBitmap(dib, MaskedAlpha::Ignored);
  if (!entry) return {};
  RasterImage image(entry->width, entry->height);
  for (std::size_t i = 0; i < entry->argb.size(); ++i) {
    // A pixel that decodes to 0 is replaced with opaque white; any other value is kept unchanged.
    image.pixels[i] = entry->argb[i] == 0 ? kToolbarBackground : entry->argb[i];
  }
  return image;
}

}  // namespace torvane
