// Well-formed files that claim far more than their bytes hold: each is refused, or decoded within
// the decode budget, as the decoder's own count of what it took shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/picture_decoder.h"
#include "formats/picture_limits.h"
#include "unit/formats/test_encoders.h"
#include "unit/formats/test_pictures.h"

namespace torvane {
namespace {

void appendU16Be(Bytes& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// Huffman-coded bits, most significant first, with a zero byte stuffed after every 0xFF.
class JpegBits {
 public:
  explicit JpegBits(Bytes& out) : out_(out) {}
  void put(unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<std::uint8_t>(byte_ << 1 | (value >> i & 1));
      if (++filled_ == 8) flush();
    }
  }
  void finish() {
    while (filled_ != 0) put(1, 1);
  }

 private:
  void flush() {
    out_.push_back(byte_);
    if (byte_ == 0xFF) out_.push_back(0);
    byte_ = 0;
    filled_ = 0;
  }
  Bytes& out_;
  std::uint8_t byte_ = 0;
  int filled_ = 0;
};

// A progressive JPEG of width x height whose only data is `scans` identical AC scans of the first
// component, each made of end-of-band runs of 32767 blocks: a few dozen bytes a scan for any size.
Bytes progressiveJpeg(int width, int height, int components, int scans) {
  Bytes f{0xFF, 0xD8};
  f.insert(f.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});  // quantisation table 0, all ones
  f.insert(f.end(), 64, 1);
  f.insert(f.end(), {0xFF, 0xC2});
  appendU16Be(f, 8 + 3 * components);
  f.push_back(8);
  appendU16Be(f, height);
  appendU16Be(f, width);
  f.push_back(static_cast<std::uint8_t>(components));
  for (int c = 1; c <= components; ++c) f.insert(f.end(), {static_cast<std::uint8_t>(c), 0x11, 0});
  // AC table 0: the single one-bit code 0 stands for an end-of-band run with 14 extra bits.
  f.insert(f.end(), {0xFF, 0xC4, 0x00, 0x14, 0x10, 1});
  f.insert(f.end(), 15, 0);
  f.push_back(0xE0);
  const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
  for (int s = 0; s < scans; ++s) {
    f.insert(f.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 1, 63, 0x00});
    JpegBits bits(f);
    for (long covered = 0; covered < blocks; covered += 32767) bits.put(0x3FFF, 15);
    bits.finish();
  }
  f.insert(f.end(), {0xFF, 0xD9});
  return f;
}

// A baseline greyscale JPEG whose frame header claims width x height; its data covers 64 x 16.
Bytes baselineJpegClaiming(int width, int height) {
  Bytes f = test::makeJpeg(1, false);
  for (std::size_t i = 2; i + 8 < f.size(); ++i) {
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      f[i + 5] = static_cast<std::uint8_t>(height >> 8);
      f[i + 6] = static_cast<std::uint8_t>(height);
      f[i + 7] = static_cast<std::uint8_t>(width >> 8);
      f[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return f;
}

// A GIF89a with a two-colour global table and the given screen, holding one image descriptor of
// width x height at (0, 0) followed by `lzw` (minimum code size and sub-blocks) and the trailer.
Bytes gif(int screenWidth, int screenHeight, int width, int height, const Bytes& lzw) {
  Bytes f{'G', 'I', 'F', '8', '9', 'a'};
  for (int v : {screenWidth, screenHeight}) {
    f.push_back(static_cast<std::uint8_t>(v));
    f.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  f.insert(f.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
  f.insert(f.end(), {0x2C, 0, 0, 0, 0});
  for (int v : {width, height}) {
    f.push_back(static_cast<std::uint8_t>(v));
    f.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  f.push_back(0);
  f.insert(f.end(), lzw.begin(), lzw.end());
  f.push_back(';');
  return f;
}

// Clear code, pixel 0, end code, at two bits a pixel.
const Bytes kOnePixelLzw{2, 2, 0x44, 0x01, 0};
const Bytes kNoLzwData{2, 0};

// A GIF of a 64 x 64 image on a 32768 x 2048 screen, cut off halfway through the pixel data.
Bytes truncatedGifOnHugeScreen() {
  test::GifSpec spec;
  spec.screenWidth = 32768;
  spec.screenHeight = 2048;
  test::GifFrame frame{0, 0, 64, 64, false, {}};
  for (int y = 0; y < 64; ++y) {
    std::vector<GifPixelType> row(64);
    for (int x = 0; x < 64; ++x) row[x] = static_cast<GifPixelType>((x * 7 + y * 13) % 4);
    frame.rows.push_back(row);
  }
  spec.frames.push_back(frame);
  Bytes file = test::encodeGif(spec);
  file.resize(file.size() / 2);
  return file;
}

// An uncompressed 32-bit BMP header claiming width x height, with `pixelBytes` bytes of pixels.
Bytes bmpHeader(int width, int height, std::size_t pixelBytes) {
  Bytes f(54 + pixelBytes, 0);
  f[0] = 'B';
  f[1] = 'M';
  test::putU32(f, 10, 54);
  test::putU32(f, 14, 40);
  test::putU32(f, 18, static_cast<std::uint32_t>(width));
  test::putU32(f, 22, static_cast<std::uint32_t>(height));
  test::putU16(f, 26, 1);
  test::putU16(f, 28, 32);
  return f;
}

struct HostileFile {
  std::string name;
  Bytes file;
  bool decodes;
};

TEST(HostilePictures, AreRefusedOrDecodedWithinTheBudget) {
  const std::vector<HostileFile> files = {
      // 384 MiB of coefficients for three full-resolution components.
      {"progressive JPEG 8192 x 8192", progressiveJpeg(8192, 8192, 3, 1), false},
      {"the same with 3000 scans", progressiveJpeg(8192, 8192, 3, 3000), false},
      {"greyscale progressive JPEG 4096 x 4096", progressiveJpeg(4096, 4096, 1, 1), true},
      {"progressive JPEG at the scan budget", progressiveJpeg(256, 256, 1, kMaxJpegScans), true},
      {"progressive JPEG one scan over it", progressiveJpeg(256, 256, 1, kMaxJpegScans + 1), false},
      {"progressive JPEG with 3000 scans", progressiveJpeg(256, 256, 1, 3000), false},
      {"JPEG over the pixel budget", progressiveJpeg(16384, 16384, 1, 1), false},
      {"baseline JPEG 8192 x 8192 with the data of 64 x 16", baselineJpegClaiming(8192, 8192),
       false},
      {"GIF 32768 x 2048 screen, 1-pixel image", gif(32768, 2048, 1, 1, kOnePixelLzw), true},
      {"the same with no pixel data", gif(32768, 2048, 1, 1, kNoLzwData), false},
      {"GIF image of 32768 x 2048 without pixel data", gif(32768, 2048, 32768, 2048, kNoLzwData),
       false},
      {"GIF on a huge screen cut short", truncatedGifOnHugeScreen(), false},
      {"GIF screen over the pixel budget", gif(32768, 4096, 1, 1, kOnePixelLzw), false},
      {"BMP 8192 x 8192 without its pixels", bmpHeader(8192, 8192, 16), false},
      {"BMP over the pixel budget", bmpHeader(16384, -8192, 0), false},
  };
  for (const HostileFile& h : files) {
    SCOPED_TRACE(h.name + ", " + std::to_string(h.file.size()) + " bytes");
    DecodeCost cost;
    const std::optional<RasterImage> picture = decodePicture(h.file, cost);
    EXPECT_EQ(picture.has_value(), h.decodes);
    EXPECT_TRUE(decodeCostAllowed(cost)) << cost.picturePixels << " pixels, " << cost.workingBytes
                                         << " working bytes, " << cost.scans << " scans";
    if (picture) {
      EXPECT_EQ(cost.picturePixels, std::int64_t{picture->width} * picture->height);
    } else {
      EXPECT_EQ(cost.picturePixels, 0) << "refused only after allocating the picture";
    }
  }
}

TEST(HostilePictures, JpegScansAreCountedAsRead) {
  for (int scans : {1, 7, kMaxJpegScans}) {
    DecodeCost cost;
    EXPECT_TRUE(decodePicture(progressiveJpeg(64, 64, 1, scans), cost));
    EXPECT_EQ(cost.scans, scans);
    EXPECT_EQ(cost.workingBytes, 8 * 8 * 128);  // one coefficient block per 8 x 8 pixels
  }
}

}  // namespace
}  // namespace torvane
