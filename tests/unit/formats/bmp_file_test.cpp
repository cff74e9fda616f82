/*
 * Checks decodeBmp against files built by test::makeBmp and by hand. The cases cover every
 * uncompressed depth in both row orders, the 12-byte core header, out-of-range palette indices and
 * 32-bit bit fields. A further list holds damaged or oversized files the decoder must refuse.
 * pattern gives the reference picture; each damaged file is a good one with one header field
 * rewritten at its byte offset, or its length changed.
 */
#include "formats/bmp_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "unit/formats/test_pictures.h"

namespace torvane {
namespace {

// An 11 x 3 picture (odd width, so every depth has row padding) with `colours` distinct colours.
RasterImage pattern(int colours) {
  RasterImage image(11, 3);
  // (x * 7 + y * 3) % colours picks the entry, so neighbouring pixels differ.
  const std::uint32_t palette[] = {0xFF102030, 0xFFFFFFFF, 0xFF00FF00, 0xFF804020, 0xFF0000FF};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 11; ++x) image.row(y)[x] = palette[(x * 7 + y * 3) % colours];
  }
  return image;
}

TEST(BmpFileTest, DecodesEveryUncompressedDepthInBothRowOrders) {
  struct Case {
    int bits;
    int colours;
  };
  // Each depth is paired with a colour count it can index; the 1-bit case gets only 2 colours to
  // fit its two-entry palette.
  for (const Case c : {Case{1, 2}, Case{4, 5}, Case{8, 5}, Case{24, 5}, Case{32, 5}}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.bits << " bits, top-down " << topDown);
      const RasterImage expected = pattern(c.colours);
      const std::optional<RasterImage> decoded =
          decodeBmp(test::makeBmp(expected, c.bits, topDown));
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->width, 11);
      EXPECT_EQ(decoded->height, 3);
      EXPECT_EQ(decoded->pixels, expected.pixels);
    }
  }
}

TEST(BmpFileTest, DecodesTheOldCoreHeader) {
  // 2 x 2, 8 bits, three-byte palette entries.
  Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 8, 0};
  file.resize(26 + 256 * 3, 0);
  // Palette entries are blue, green, red, so entry 1 decodes as 0xFF332211. Entry 0 stays zero and
  // reads as opaque black.
  file[26 + 3] = 0x11, file[26 + 4] = 0x22, file[26 + 5] = 0x33;  // entry 1
  // Pixels start right after the 256 three-byte entries, where the rows are appended next.
  test::putU32(file, 10, static_cast<std::uint32_t>(file.size()));
  // Each 2-pixel row is padded to 4 bytes. The bottom row {0, 1} and top row {1, 1} give the
  // top-down result below.
  for (std::uint8_t b : {0, 1, 0, 0, 1, 1, 0, 0}) file.push_back(b);  // bottom row, then top row
  const std::optional<RasterImage> decoded = decodeBmp(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, (Pixels{0xFF332211, 0xFF332211, 0xFF000000, 0xFF332211}));
}

TEST(BmpFileTest, IndexBeyondAShortPaletteReadsBlack) {
  Bytes file = test::makeBmp(pattern(2), 8);
  // Offset 54 is the end of the two headers, and two 4-byte palette entries fill 8 more, so this
  // is the first stored byte. It lies in the bottom row, y 2.
  file[54 + 8] = 7;  // first stored pixel points past the two-entry palette
  const std::optional<RasterImage> decoded = decodeBmp(file);
  ASSERT_TRUE(decoded);
  // Index 7 gives opaque black rather than a refusal.
  EXPECT_EQ(decoded->at(0, 2), 0xFF000000u);
}

TEST(BmpFileTest, RejectsWhatItCannotOrMustNotRead) {
  const Bytes good = test::makeBmp(pattern(5), 24);
  const Bytes good8 = test::makeBmp(pattern(5), 8);
  struct Case {
    std::string name;
    std::function<void(Bytes&)> damage;
    const Bytes* start;
  };
  // Header offsets used below: 10 pixel offset, 14 info header size, 18 width, 22 height, 26
  // planes, 28 bits a pixel, 30 compression.
  const Case cases[] = {
      {"RLE8", [](Bytes& b) { test::putU32(b, 30, 1); }, &good8},
      {"RLE4", [](Bytes& b) { test::putU32(b, 30, 2); }, &good8},
      {"bit fields", [](Bytes& b) { test::putU32(b, 30, 3); }, &good},
      {"16 bits", [](Bytes& b) { test::putU16(b, 28, 16); }, &good},
      {"two planes", [](Bytes& b) { test::putU16(b, 26, 2); }, &good},
      {"wrong magic", [](Bytes& b) { b[1] = 'N'; }, &good},
      {"one byte short", [](Bytes& b) { b.pop_back(); }, &good},
      {"huge, little data",
       [](Bytes& b) {
         // This claims 100000 x 100000 pixels with the data of an 11 x 3 picture.
         test::putU32(b, 18, 100000);
         test::putU32(b, 22, 100000);
       },
       &good},
      {"huge 1-bit, little data",
       [](Bytes& b) {
         // 1-bit rows are the smallest, so 30000 x 30000 still needs far more bytes than the file
         // holds.
         test::putU16(b, 28, 1);
         test::putU32(b, 18, 30000);
         test::putU32(b, 22, 30000);
       },
       &good8},
      // The next two hold all their pixel data: only the size limits reject them.
      {"wider than 32768",
       [](Bytes& b) {
         // A 32769-pixel 1-bit row takes 4097 bytes, padded to 4100, and the file is grown to hold
         // that row. Only the width limit can refuse it.
         test::putU16(b, 28, 1);
         test::putU32(b, 18, 32769);
         test::putU32(b, 22, 1);
         b.resize(74 + 4100);
       },
       &good8},
      {"more than 64 Mi pixels",
       [](Bytes& b) {
         test::putU16(b, 28, 1);
         // 16384 x 4097 is 67,125,248 pixels, just over 64 Mi (67,108,864). Each row takes 2048
         // bytes.
         test::putU32(b, 18, 16384);
         test::putU32(b, 22, 4097);
         b.resize(74 + 2048 * 4097);
       },
       &good8},
      {"zero width", [](Bytes& b) { test::putU32(b, 18, 0); }, &good},
      {"negative width", [](Bytes& b) { test::putU32(b, 18, 0xFFFFFFF5); }, &good},
      {"zero height", [](Bytes& b) { test::putU32(b, 22, 0); }, &good},
      {"most negative height", [](Bytes& b) { test::putU32(b, 22, 0x80000000); }, &good},
      {"pixels past the end", [](Bytes& b) { test::putU32(b, 10, 0xFFFFFFF0); }, &good},
      {"palette past the end", [](Bytes& b) { b.resize(60); }, &good8},
      {"info header past the end", [](Bytes& b) { test::putU32(b, 14, 0x7FFFFFFF); }, &good},
      {"unknown header size", [](Bytes& b) { test::putU32(b, 14, 20); }, &good},
      {"header cut off", [](Bytes& b) { b.resize(25); }, &good},
      {"empty", [](Bytes& b) { b.clear(); }, &good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = *c.start;
    c.damage(file);
    // Every case must give no image at all, not a partial one.
    EXPECT_FALSE(decodeBmp(file));
  }
}

// The 32-bit file of makeBmp rewritten as bit fields: an info header of `headerSize` bytes whose
// red, green and blue masks (and alpha, in the longer headers) are the given ones.
Bytes bitFieldsBmp(const RasterImage& image, std::size_t headerSize,
                   const std::vector<std::uint32_t>& masks) {
  // The plain 32-bit file has no palette, so its pixels start at byte 54.
  const Bytes plain = test::makeBmp(image, 32);
  // A 40-byte info header is followed by the masks. The 108- and 124-byte headers hold the masks
  // from their own byte 40 on, so the extra bytes are the rest of the header. Either way the masks
  // start at file byte 54.
  const std::size_t extra = headerSize == 40 ? 4 * masks.size() : headerSize - 40;
  Bytes file(plain.begin(), plain.begin() + 54);
  file.resize(54 + extra, 0);
  for (std::size_t i = 0; i < masks.size(); ++i) test::putU32(file, 54 + 4 * i, masks[i]);
  file.insert(file.end(), plain.begin() + 54, plain.end());
  // The pixel offset, header size and compression 3 (bit fields) are rewritten to match the new
  // layout.
  test::putU32(file, 10, static_cast<std::uint32_t>(54 + extra));
  test::putU32(file, 14, static_cast<std::uint32_t>(headerSize));
  test::putU32(file, 30, 3);
  return file;
}

TEST(BmpFileTest, ThirtyTwoBitBitFieldsWithTheByteMasksDecodeAndNoOtherLayout) {
  const RasterImage expected = pattern(5);
  const std::uint32_t r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = 0xFF000000;
  struct Case {
    std::string name;
    Bytes file;
    bool decodes;
  };
  Bytes sixteenBits = bitFieldsBmp(expected, 40, {0xF800, 0x07E0, 0x001F});
  // Sets the bit count to 16 beside 5-6-5 masks; the pixel bytes stay those of 32 bits.
  test::putU16(sixteenBits, 28, 16);
  // One pixel where the masks would be, and the file ends there.
  const Bytes masksMissing = bitFieldsBmp(RasterImage(1, 1), 40, {});
  // Only masks that match plain 32-bit byte order decode, with or without an alpha mask. Any other
  // layout is refused rather than converted.
  const Case cases[] = {
      {"info header and three masks", bitFieldsBmp(expected, 40, {r, g, b}), true},
      {"version 5 header with alpha mask", bitFieldsBmp(expected, 124, {r, g, b, a}), true},
      {"version 4 header without alpha", bitFieldsBmp(expected, 108, {r, g, b, 0}), true},
      {"red and blue swapped", bitFieldsBmp(expected, 40, {b, g, r}), false},
      {"ten bits a channel", bitFieldsBmp(expected, 40, {0x3FF00000, 0x000FFC00, 0x000003FF}),
       false},
      {"16 bits, 5-6-5", sixteenBits, false},
      {"masks missing", masksMissing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<RasterImage> decoded = decodeBmp(c.file);
    // The ASSERT stops a case that decodes unexpectedly before its pixels are compared.
    ASSERT_EQ(decoded.has_value(), c.decodes);
    if (decoded) {
      EXPECT_EQ(decoded->pixels, expected.pixels);
    }
  }
}

}  // namespace
}  // namespace torvane
