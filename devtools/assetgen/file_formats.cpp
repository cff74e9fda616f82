/*
 * Writes the small binary formats the embedded assets use: cursor files, toolbar image blocks,
 * 24-bit BMP files and mono PCM WAVE files, all little-endian through put16 and put32. Cursor and
 * toolbar images share one 32 x 32 block: an info header, then putImageAndMask's colour rows and
 * AND mask, with a height field that counts both halves.
 */
#include "file_formats.h"

#include <algorithm>
#include <cmath>

namespace torvane::assetgen {
namespace {

constexpr int kSide = 32;
// 4096 bytes of BGRA pixels plus 32 mask rows of 4 bytes: 4224.
constexpr std::uint32_t kImageBytes = kSide * kSide * 4 + kSide * 4;

void putInfoHeader(Bytes& out, int width, int height, int bits, std::uint32_t imageSize) {
  put32(out, 40);
  put32(out, width);
  put32(out, height);
  put16(out, 1);
  put16(out, bits);
  put32(out, 0);
  put32(out, imageSize);
  for (int i = 0; i < 4; ++i) put32(out, 0);
}

// Colour pixels bottom-up, then the mask bottom-up (set bit = transparent pixel).
void putImageAndMask(Bytes& out, const QImage& argb, bool keepAlpha) {
  for (int y = kSide - 1; y >= 0; --y) {
    for (int x = 0; x < kSide; ++x) {
      const QRgb p = argb.pixel(x, y);
      if (qAlpha(p) == 0) {
        out.insert(out.end(), {0, 0, 0, 0});
      } else if (keepAlpha) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qGreen(p)),
                    static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qAlpha(p))});
      } else {
        const int a = qAlpha(p);
        // Composites over white with rounding: colour 0 at alpha 128 gives (0 + 255 * 127 + 127) /
        // 255 = 127.
        auto overWhite = [a](int c) {
          return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
        };
        out.insert(out.end(), {overWhite(qBlue(p)), overWhite(qGreen(p)), overWhite(qRed(p)), 0});
      }
    }
  }
  for (int y = kSide - 1; y >= 0; --y) {
    std::uint32_t bits = 0;
    for (int x = 0; x < kSide; ++x) {
      // Pixel 0 is the top bit and the word is written high byte first, so the leftmost pixel
      // lands in bit 7 of the row's first byte.
      if (qAlpha(argb.pixel(x, y)) == 0) bits |= 0x80000000u >> x;
    }
    out.insert(out.end(),
               {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
  }
}

}  // namespace

void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

Bytes cursorFile(const QImage& argb, int hotX, int hotY) {
  Bytes out;
  // A 6-byte header (reserved, type 2 for a cursor, one image) and a 16-byte entry whose planes
  // and bit-count fields hold the hotspot, so the image starts at 6 + 16 = 22.
  put16(out, 0);
  put16(out, 2);
  put16(out, 1);
  out.insert(out.end(), {kSide, kSide, 0, 0});
  put16(out, hotX);
  put16(out, hotY);
  put32(out, 40 + kImageBytes);
  put32(out, 22);
  putInfoHeader(out, kSide, 2 * kSide, 32, kImageBytes);
  putImageAndMask(out, argb, true);
  return out;
}

Bytes toolbarDib(const QImage& argb) {
  Bytes out;
  putInfoHeader(out, kSide, 2 * kSide, 32, kImageBytes);
  putImageAndMask(out, argb, false);
  return out;
}

Bytes bmpFile(const QImage& rgb) {
  // Rows are padded to 4 bytes: a row 21 pixels wide needs 63 bytes and is stored as 64.
  const int stride = (rgb.width() * 3 + 3) / 4 * 4;
  const std::uint32_t imageSize = stride * rgb.height();
  Bytes out{'B', 'M'};
  put32(out, 54 + imageSize);
  put32(out, 0);
  // Pixels start after the 14-byte file header and the 40-byte info header.
  put32(out, 54);
  putInfoHeader(out, rgb.width(), rgb.height(), 24, imageSize);
  for (int y = rgb.height() - 1; y >= 0; --y) {
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      out.insert(out.end(),
                 {static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qGreen(p)),
                  static_cast<std::uint8_t>(qRed(p))});
    }
    out.resize(out.size() + stride - rgb.width() * 3, 0);
  }
  return out;
}

Bytes riffWave(const std::vector<Chunk>& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    // The size is the unpadded length; the pad byte is not counted.
    put32(body, c.body.size());
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2) body.push_back(0);
  }
  Bytes out{'R', 'I', 'F', 'F'};
  // The RIFF size counts everything after this field, starting at "WAVE".
  put32(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes pcmFormat(int rate, int bits) {
  Bytes out;
  put16(out, 1);
  put16(out, 1);
  put32(out, rate);
  // Byte rate and block align for one channel: 22050 Hz at 16 bits gives 44100 and 2.
  put32(out, rate * bits / 8);
  put16(out, bits / 8);
  put16(out, bits);
  return out;
}

Bytes pcmSamples(const std::vector<double>& samples, int bits) {
  Bytes out;
  for (double s : samples) {
    const double level = std::clamp(s, -1.0, 1.0);
    if (bits == 16) {
      // Going through int16 keeps the two's complement bits: -1.0 gives -32767, written as 0x01
      // 0x80.
      put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(level * 32767))));
    } else {
      // Any width other than 16 takes the 8-bit form: -1 gives 1, 0 gives 128, 1 gives 255.
      out.push_back(static_cast<std::uint8_t>(std::lround(level * 127) + 128));
    }
  }
  return out;
}

}  // namespace torvane::assetgen
