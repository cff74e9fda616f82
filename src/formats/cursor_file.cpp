/*
 * Decodes the first image of a cursor file. The directory gives the size, the hotspot and where
 * the bitmap lies. parseMaskedBitmap turns that bitmap and its AND mask into ARGB pixels, and a
 * nearest-neighbour scale brings them to the directory's size. parseMaskedBitmap can also be
 * called on its own for bitmaps whose alpha bytes mean nothing.
 */
#include "formats/cursor_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "formats/dib_rows.h"
#include "formats/little_endian.h"

namespace torvane {
namespace {

constexpr std::size_t kDirectoryEnd = 22;  // 6-byte header and the first 16-byte entry
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint16_t kCursorType = 2;
constexpr std::int32_t kMaxSide = 256;  // a directory entry cannot describe more

struct DirectoryEntry {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::size_t imageOffset = 0;
};

// Only the first entry is read. The file must be longer than the header plus that entry, be of the
// cursor type with at least one image, and point at an image that starts inside the file.
std::optional<DirectoryEntry> readDirectory(ByteView file) {
  if (file.size() <= kDirectoryEnd) return std::nullopt;
  if (readU16(file, 0) != 0 || readU16(file, 2) != kCursorType || readU16(file, 4) < 1) {
    return std::nullopt;
  }
  const std::size_t imageSize = readU32(file, 14);
  const std::size_t imageOffset = readU32(file, 18);
  // The stored image size is only checked for range; the bitmap's own header decides how much is
  // read.
  if (imageSize > file.size() - kDirectoryEnd || imageOffset > file.size()) return std::nullopt;
  // A size byte of 0 stands for 256.
  return DirectoryEntry{file[6] == 0 ? 256 : file[6], file[7] == 0 ? 256 : file[7],
                        static_cast<int>(readU16(file, 10)), static_cast<int>(readU16(file, 12)),
                        imageOffset};
}

// Bit 7 of each byte is the leftmost pixel: x = 10 reads byte 1, shifted right by 5.
bool maskBit(const std::uint8_t* maskRow, int x) { return (maskRow[x / 8] >> (7 - x % 8)) & 1; }

}  // namespace

std::optional<CursorImage> parseMaskedBitmap(ByteView dib, MaskedAlpha alpha) {
  if (dib.size() < kInfoHeaderSize) return std::nullopt;
  const std::size_t headerSize = readU32(dib, 0);
  const std::int32_t width = static_cast<std::int32_t>(readU32(dib, 4));
  const std::int32_t doubleHeight = static_cast<std::int32_t>(readU32(dib, 8));
  const int bits = static_cast<int>(readU16(dib, 14));
  // The header must be at least 40 bytes, fit in the data, have one plane and no compression. The
  // stored height counts both colour and mask, so it must be even and from 2 to 512 for a side of
  // 1 to 256 pixels.
  if (headerSize < kInfoHeaderSize || headerSize > dib.size() || readU16(dib, 12) != 1 ||
      readU32(dib, 16) != 0 || width < 1 || width > kMaxSide || doubleHeight < 2 ||
      doubleHeight > 2 * kMaxSide || doubleHeight % 2 != 0) {
    return std::nullopt;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  const int height = doubleHeight / 2;

  std::size_t paletteEntries = 0;
  if (bits <= 8) {
    const std::size_t maxEntries = std::size_t{1} << bits;
    const std::size_t used = readU32(dib, 32);
    paletteEntries = used == 0 ? maxEntries : std::min(used, maxEntries);
  }
  // Palette entries of 4 bytes follow the header, then the colour rows, then the mask rows.
  const std::size_t colourOffset = headerSize + paletteEntries * 4;
  const std::size_t colourStride = dibStride(width, bits);
  const std::size_t maskStride = dibStride(width, 1);
  const std::size_t maskOffset = colourOffset + colourStride * height;
  // This one check also covers the palette and the colour rows, since both end at or before
  // maskOffset; only the mask may be short, and that matters only when the mask is needed.
  if (maskOffset > dib.size()) return std::nullopt;
  const bool maskPresent = maskStride * height <= dib.size() - maskOffset;

  const DibPalette palette =
      readDibPalette(dib.data() + headerSize, static_cast<int>(paletteEntries), 4);
  CursorImage cursor;
  cursor.width = width;
  cursor.height = height;
  cursor.argb.resize(static_cast<std::size_t>(width) * height);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = dib.data() + colourOffset + (height - 1 - y) * colourStride;
    std::uint32_t* out = cursor.argb.data() + static_cast<std::size_t>(y) * width;
    dibRowToPixels(row, bits, palette, out, width);
    // Alpha comes from the fourth byte of each 32-bit pixel and replaces whatever the row helper
    // put in the top byte; anyAlpha records whether any pixel uses it.
    if (bits == 32) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t alpha = row[4 * x + 3];
        anyAlpha = anyAlpha || alpha != 0;
        out[x] = (out[x] & 0x00FFFFFFu) | alpha << 24;
      }
    }
  }
  // When alpha is in use the mask is ignored; an all-zero alpha, or MaskedAlpha::Ignored, falls
  // through to the mask, which then sets the alpha of every pixel.
  if (anyAlpha && alpha == MaskedAlpha::WhenPresent) return cursor;

  if (!maskPresent) return std::nullopt;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* maskRow = dib.data() + maskOffset + (height - 1 - y) * maskStride;
    std::uint32_t* out = cursor.argb.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // A set AND bit lets the screen through; screen inversion is not available, so it hides.
      out[x] = maskBit(maskRow, x) ? 0u : (out[x] | 0xFF000000u);
    }
  }
  return cursor;
}

namespace {

CursorImage scaled(const CursorImage& source, int width, int height) {
  // The hotspot starts at 0; the caller sets it afterwards.
  CursorImage result{width, height, 0, 0, {}};
  result.argb.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Each target pixel takes the source pixel its position maps onto: with 32 columns stretched
    // to 48, column 47 reads source column 47*32/48 = 31.
    const std::size_t sourceRow = static_cast<std::size_t>(y) * source.height / height;
    for (int x = 0; x < width; ++x) {
      const std::size_t sourceColumn = static_cast<std::size_t>(x) * source.width / width;
      result.argb[static_cast<std::size_t>(y) * width + x] =
          source.argb[sourceRow * source.width + sourceColumn];
    }
  }
  return result;
}

}  // namespace

std::optional<CursorImage> parseCursorFile(ByteView file) {
  const std::optional<DirectoryEntry> entry = readDirectory(file);
  if (!entry) return std::nullopt;
  std::optional<CursorImage> cursor =
      parseMaskedBitmap(file.subspan(entry->imageOffset), MaskedAlpha::WhenPresent);
  if (!cursor) return std::nullopt;
  if (cursor->width != entry->width || cursor->height != entry->height) {
    // The directory's size wins over the bitmap's.
    cursor = scaled(*cursor, entry->width, entry->height);
  }
  // The hotspot is taken from the directory as given and is not scaled with the picture.
  cursor->hotX = entry->hotX;
  cursor->hotY = entry->hotY;
  return cursor;
}

}  // namespace torvane
