/*
 * Decodes the first image of a GIF held in memory through giflib. decodeGifOnGround opens the
 * bytes with a read callback and walks the records, letting each graphic control extension set the
 * transparent index, then passes the first image descriptor to readFirstImage. That function reads
 * every colour index with readRows before any pixels are allocated, then stores only the image's
 * part of the screen. decodeGif materialises that into a full-screen RasterImage and recounts the
 * cost for the whole screen.
 */
#include "formats/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace torvane {
namespace {

// The giflib user data for readFromMemory: the file and how far the reads have got; position never
// passes file.size().
struct MemoryReader {
  ByteView file;
  std::size_t position = 0;
};

// Serves giflib's reads from the file bytes and gives fewer than asked at the end: with 10 bytes
// left and 16 asked, it copies and returns 10; a negative count reads nothing.
int readFromMemory(GifFileType* gif, GifByteType* out, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t left = reader->file.size() - reader->position;
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), left);
  if (n > 0) std::memcpy(out, reader->file.data() + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

// Lets the unique_ptr close the giflib handle on every return path; the close's error code is
// dropped.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

std::uint32_t pixelOf(const GifColorType& c) {
  return 0xFF000000u | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
}

// Skips one extension, noting the transparent index when it is a graphic control extension.
bool readExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  // The block's first byte is its length, so at least four data bytes must follow; bit 0 of
  // block[1] makes block[4] the transparent index, and a later control extension without that bit
  // sets it back to -1.
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    transparent = (block[1] & 1) ? block[4] : -1;
  }
  // Sub-blocks are read until giflib gives a null block, so the next record starts after the whole
  // extension.
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// The colour indices of the image's rows, top-down, read before anything is allocated for the
// screen: a file whose pixel data is missing or cut short costs only the rows it really holds.
std::optional<std::vector<std::vector<GifPixelType>>> readRows(GifFileType* gif, DecodeCost& cost) {
  const GifImageDesc& frame = gif->Image;
  std::vector<std::vector<GifPixelType>> rows(frame.Height);
  // Here only the row vectors themselves are counted; each line read adds its Width bytes below,
  // so a file that stops early has counted only the rows it held.
  cost.workingBytes = static_cast<std::int64_t>(rows.size() * sizeof(rows[0]));
  // Interlaced images arrive in four passes over every 8th, 8th, 4th and 2nd row.
  constexpr int kPassStart[] = {0, 4, 2, 1};
  constexpr int kPassStep[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int step = frame.Interlace ? kPassStep[pass] : 1;
    // With Interlace and Height 10, the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3,
    // 5, 7 and 9, so each row is read exactly once.
    for (int row = frame.Interlace ? kPassStart[pass] : 0; row < frame.Height; row += step) {
      std::vector<GifPixelType> line(frame.Width);
      cost.workingBytes += frame.Width;
      // A failed or short read gives nothing, and the lines read so far are freed on return.
      if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return std::nullopt;
      rows[row] = std::move(line);
    }
  }
  return rows;
}

std::optional<PictureOnGround> readFirstImage(GifFileType* gif, int transparent, DecodeCost& cost) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;
  const GifImageDesc& frame = gif->Image;
  // A local colour map comes before the global one; with neither, the indices cannot be coloured
  // and the file is refused.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || !colours->Colors || !pictureSizeAllowed(frame.Width, frame.Height)) {
    return std::nullopt;
  }
  std::int64_t width = gif->SWidth;
  std::int64_t height = gif->SHeight;
  // A zero screen size falls back to the image's far corner: an image at (5, 3) of 10 x 4 gives a
  // 15 x 7 screen.
  if (width < 1 || height < 1) {
    width = std::int64_t{frame.Left} + frame.Width;
    height = std::int64_t{frame.Top} + frame.Height;
  }
  // The screen passes the size budget here, and the image passed it above, before readRows
  // allocates any row.
  if (!pictureSizeAllowed(width, height)) return std::nullopt;
  const auto rows = readRows(gif, cost);
  if (!rows) return std::nullopt;

  PictureOnGround picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  const ColorMapObject* screenColours = gif->SColorMap;
  // The background index is used only inside the global colour table; otherwise ground keeps its
  // default opaque black.
  if (screenColours && screenColours->Colors && gif->SBackGroundColor >= 0 &&
      gif->SBackGroundColor < screenColours->ColorCount) {
    picture.ground = pixelOf(screenColours->Colors[gif->SBackGroundColor]);
  }
  // The image's part of the screen; the rest is ground.
  const std::int64_t left = std::max<std::int64_t>(frame.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(frame.Top, 0);
  // The image is clipped to the screen: at Left 4 with Width 10 on a screen 12 wide, columns 4 to
  // 11 are kept and the image's last two are dropped.
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{frame.Left} + frame.Width, width);
  const std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t{frame.Top} + frame.Height, height);
  // An image wholly outside the screen stores nothing, so the picture is all ground.
  if (left >= right || top >= bottom) return picture;
  picture.left = static_cast<int>(left);
  picture.top = static_cast<int>(top);
  // The stored block starts as ground, so the transparent and out-of-table indices skipped below
  // show the background.
  picture.stored =
      RasterImage(static_cast<int>(right - left), static_cast<int>(bottom - top), picture.ground);
  // Counts only the stored block; decodeGif replaces this count after materialising.
  cost.picturePixels = (right - left) * (bottom - top);
  for (std::int64_t y = top; y < bottom; ++y) {
    // Rows and columns are indexed relative to the image, so screen row y is image row y - Top.
    const std::vector<GifPixelType>& line = (*rows)[y - frame.Top];
    std::uint32_t* out = picture.stored.row(static_cast<int>(y - top));
    for (std::int64_t x = left; x < right; ++x) {
      const int index = line[x - frame.Left];
      // Indices at or past ColorCount are left as ground instead of being read beyond the colour
      // table.
      if (index == transparent || index >= colours->ColorCount) continue;
      out[x - left] = pixelOf(colours->Colors[index]);
    }
  }
  return picture;
}

}  // namespace

// The cost is counted and then discarded.
std::optional<RasterImage> decodeGif(ByteView file) {
  DecodeCost cost;
  return decodeGif(file, cost);
}

std::optional<PictureOnGround> decodeGifOnGround(ByteView file, DecodeCost& cost) {
  MemoryReader reader{file};
  int error = 0;
  // reader is declared before gif, so it is still alive when GifCloser closes the handle.
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
  if (!gif) return std::nullopt;
  // Carries the transparent index from the last graphic control extension before the first image.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return std::nullopt;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        return readFirstImage(gif.get(), transparent, cost);
      case EXTENSION_RECORD_TYPE:
        if (!readExtension(gif.get(), transparent)) return std::nullopt;
        break;
      // A terminator or any other record before an image means there is no image.
      default:
        return std::nullopt;
    }
  }
}

std::optional<RasterImage> decodeGif(ByteView file, DecodeCost& cost) {
  const std::optional<PictureOnGround> picture = decodeGifOnGround(file, cost);
  if (!picture) return std::nullopt;
  std::optional<RasterImage> image = materialise(*picture);
  // The cost now counts every pixel of the screen, or 0 when the screen was over the budget.
  cost.picturePixels = image ? std::int64_t{image->width} * image->height : 0;
  return image;
}

}  // namespace torvane
