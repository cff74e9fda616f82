/*
 * Reads a BMP file's headers into a BmpLayout whose offsets and lengths are all checked against
 * the file, then turns the pixel rows into a RasterImage through the shared DIB row and palette
 * helpers. decodeBmpPixels reads with no checks of its own, so it needs a layout that
 * readBmpLayout returned for the same bytes. decodeBmp runs both steps and records the pixel
 * count. Encoding goes the other way, writing a 24-bit bottom-up file from 32-bit rows.
 */
#include "formats/bmp_file.h"

#include <algorithm>
#include <cstdint>

#include "formats/dib_rows.h"
#include "formats/little_endian.h"
#include "formats/picture_limits.h"

namespace torvane {
namespace {

using u64 = std::uint64_t;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
// Red, green and blue masks that follow the info header (or sit inside a longer one).
constexpr std::size_t kMasksOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kMasksSize = 12;

// Bit fields at 32 bits per pixel with the masks of blue, green, red bytes in that order store
// exactly what an uncompressed 32-bit file does; many editors write them that way.
bool hasStandardMasks(ByteView file) {
  // The masks sit at the same offset after a 40-byte info header and inside the longer ones, so
  // one check serves every info header; a file too short to hold them fails it.
  return kMasksOffset + kMasksSize <= file.size() && readU32(file, kMasksOffset) == 0x00FF0000u &&
         readU32(file, kMasksOffset + 4) == 0x0000FF00u &&
         readU32(file, kMasksOffset + 8) == 0x000000FFu;
}

}  // namespace

std::optional<BmpLayout> readBmpLayout(ByteView file) {
  if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M') {
    return std::nullopt;
  }
  // The header size picks the format: exactly 12 is the core header, with 16-bit sizes and 3-byte
  // palette entries; any other size must be an info header of at least 40 bytes that fits in the
  // file.
  const u64 headerSize = readU32(file, 14);
  BmpLayout layout;
  std::int64_t width = 0;
  std::int64_t height = 0;
  u64 paletteEntries = 0;
  if (headerSize == kCoreHeaderSize) {
    width = readU16(file, 18);
    height = readU16(file, 20);
    if (readU16(file, 22) != 1) return std::nullopt;
    layout.bitsPerPixel = static_cast<int>(readU16(file, 24));
    layout.paletteEntryBytes = 3;
  } else {
    if (headerSize < kInfoHeaderSize || kFileHeaderSize + headerSize > file.size()) {
      return std::nullopt;
    }
    // The sizes are signed 32-bit values here; a negative height marks top-down rows and is folded
    // to its magnitude below.
    width = static_cast<std::int32_t>(readU32(file, 18));
    height = static_cast<std::int32_t>(readU32(file, 22));
    if (readU16(file, 26) != 1) return std::nullopt;
    layout.bitsPerPixel = static_cast<int>(readU16(file, 28));
    const std::uint32_t compression = readU32(file, 30);
    // Only uncompressed data is taken, with one exception: bit fields whose masks say exactly what
    // uncompressed 32-bit data says.
    if (compression != kUncompressed &&
        !(compression == kBitFields && layout.bitsPerPixel == 32 && hasStandardMasks(file))) {
      return std::nullopt;
    }
    // The count of colours used; 0 means the full palette for the depth.
    paletteEntries = readU32(file, 46);
  }
  const int bits = layout.bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

  layout.topDown = height < 0;
  // Done in 64 bits, so even the most negative 32-bit height becomes positive.
  height = height < 0 ? -height : height;
  if (!pictureSizeAllowed(width, height)) return std::nullopt;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);

  layout.stride = dibStride(width, bits);
  layout.pixelOffset = readU32(file, 10);
  // The offset is checked first so that the subtraction cannot wrap. For example, a 1000-byte file
  // with pixels at 54 and 100 rows of 12 bytes needs 1200 bytes where 946 remain, so it is
  // refused.
  if (layout.pixelOffset > file.size() ||
      static_cast<u64>(layout.stride) * layout.height > file.size() - layout.pixelOffset) {
    return std::nullopt;
  }

  if (bits <= 8) {
    const u64 maxEntries = u64{1} << bits;
    // At 8 bits the limit is 256 entries: a stored count of 0 means 256, and a count of 300 is cut
    // to 256.
    paletteEntries = paletteEntries == 0 ? maxEntries : std::min(paletteEntries, maxEntries);
    // The palette follows the header directly, whatever the header's length.
    layout.paletteOffset = kFileHeaderSize + headerSize;
    layout.paletteEntries = static_cast<int>(paletteEntries);
    // Checked here so that decoding can read every entry without looking again.
    if (layout.paletteOffset + paletteEntries * layout.paletteEntryBytes > file.size()) {
      return std::nullopt;
    }
  }
  return layout;
}

void decodeBmpPixels(ByteView file, const BmpLayout& layout, RasterImage& target) {
  // Clipped to the target, so a smaller target receives the top-left part of the picture.
  const int width = std::min(layout.width, target.width);
  const int height = std::min(layout.height, target.height);
  const DibPalette palette = readDibPalette(file.data() + layout.paletteOffset,
                                            layout.paletteEntries, layout.paletteEntryBytes);
  for (int y = 0; y < height; ++y) {
    // Bottom-up files store the last screen row first: in a 100-row picture, screen row 0 comes
    // from stored row 99.
    const std::size_t sourceRow = layout.topDown ? y : layout.height - 1 - y;
    const std::uint8_t* source = file.data() + layout.pixelOffset + sourceRow * layout.stride;
    dibRowToPixels(source, layout.bitsPerPixel, palette, target.row(y), width);
  }
}

std::optional<RasterImage> decodeBmp(ByteView file) {
  DecodeCost cost;
  return decodeBmp(file, cost);
}

std::optional<RasterImage> decodeBmp(ByteView file, DecodeCost& cost) {
  const std::optional<BmpLayout> layout = readBmpLayout(file);
  if (!layout) return std::nullopt;
  RasterImage image(layout->width, layout->height);
  // The product is taken in 64 bits, so the count cannot overflow int.
  cost.picturePixels = std::int64_t{layout->width} * layout->height;
  decodeBmpPixels(file, *layout, image);
  return image;
}

Bytes encodeBmp(const RasterImage& image) {
  return encodeBmp(image.pixels.data(), image.width, image.height, image.width);
}

Bytes encodeBmp(const std::uint32_t* pixels, int width, int height, std::size_t stridePixels) {
  // Always 24 bits per pixel, so alpha is dropped.
  const std::size_t stride = dibStride(width, 24);
  const std::size_t pixelBytes = stride * height;
  Bytes file(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  std::uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  writeU32(p + 2, static_cast<std::uint32_t>(file.size()));
  // The pixels start right after the two headers, at 54 bytes, with no palette between.
  writeU32(p + 10, kFileHeaderSize + kInfoHeaderSize);
  writeU32(p + 14, kInfoHeaderSize);
  writeU32(p + 18, static_cast<std::uint32_t>(width));
  // A positive height marks the rows as bottom-up.
  writeU32(p + 22, static_cast<std::uint32_t>(height));
  writeU16(p + 26, 1);
  writeU16(p + 28, 24);
  writeU32(p + 34, static_cast<std::uint32_t>(pixelBytes));
  std::uint8_t* rows = p + kFileHeaderSize + kInfoHeaderSize;
  for (int y = 0; y < height; ++y) {
    // File row y takes source row height-1-y, as bottom-up order needs; stridePixels lets source
    // rows be wider than the picture.
    pixelsToBgr(pixels + (height - 1 - y) * stridePixels, rows + y * stride, width);
  }
  return file;
}

}  // namespace torvane
