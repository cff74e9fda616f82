#include "generated_file_match.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "read_le.h"

namespace torvane::test {
namespace {

enum class Kind { Bytes, SoftImage, HardImage };

// Stamps and the bolt are hard-edged: each pixel takes the palette colour most of its samples are
// nearest to, so one unit more or less in a sample can swing a nearly tied edge pixel.
Kind kindOf(const std::string& name) {
  if (name.starts_with("stamp_") || name.starts_with("cursor_laser") ||
      name.starts_with("toolbar_laser")) {
    return Kind::HardImage;
  }
  if (name.ends_with(".cur") || name.ends_with(".dib") || name.ends_with(".png")) {
    return Kind::SoftImage;
  }
  return Kind::Bytes;
}

// Enough for a near tie or two on a drawing's edges; a drawing moved or reshaped swaps more.
constexpr int kMaxEdgeSwaps = 4;

struct Decoded {
  std::string error;  // how the file breaks the rules the generator writes by
  Bytes fixed;        // every byte that is not a pixel: headers, row padding
  int width = 0;
  int height = 0;
  std::vector<QRgb> pixels;  // premultiplied, top row first
};

constexpr int kSide = 32;
constexpr std::size_t kColourBytes = kSide * kSide * 4;
constexpr std::size_t kBlockBytes = kColourBytes + kSide * 4;

int premultiply(int c, int a) { return (c * a + 127) / 255; }

bool maskBit(ByteView block, int x, int y) {
  return block[kColourBytes + (kSide - 1 - y) * 4 + x / 8] & (0x80 >> (x % 8));
}

// The 32 x 32 colour block with its AND mask, bottom row first. A cursor keeps alpha and sets the
// mask bit exactly where alpha is 0; a toolbar image has alpha 0 throughout, is shown over white,
// and its masked pixels are black.
Decoded decodeBlock(ByteView file, std::size_t headerBytes, bool cursor) {
  Decoded d;
  d.width = d.height = kSide;
  if (file.size() != headerBytes + kBlockBytes) {
    d.error = "size " + std::to_string(file.size());
    return d;
  }
  d.fixed.assign(file.begin(), file.begin() + headerBytes);
  const ByteView block = file.subspan(headerBytes);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const std::uint8_t* p = &block[((kSide - 1 - y) * kSide + x) * 4];
      const bool masked = maskBit(block, x, y);
      const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (masked && (p[0] | p[1] | p[2] | p[3])) d.error = "masked pixel not zero" + at;
      if (cursor && !masked && p[3] == 0) d.error = "transparent pixel not masked" + at;
      if (!cursor && p[3] != 0) d.error = "toolbar pixel with alpha" + at;
      if (!cursor) {
        d.pixels.push_back(masked ? 0xFFFFFFFFu : qRgb(p[2], p[1], p[0]));
      } else {
        d.pixels.push_back(
            qRgba(premultiply(p[2], p[3]), premultiply(p[1], p[3]), premultiply(p[0], p[3]), p[3]));
      }
    }
  }
  return d;
}

Decoded decodeBmp(ByteView file) {
  Decoded d;
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || le16(file, 28) != 24) {
    d.error = "not a 24-bit BMP";
    return d;
  }
  d.width = static_cast<int>(le32(file, 18));
  d.height = static_cast<int>(le32(file, 22));
  const std::size_t stride = (static_cast<std::size_t>(d.width) * 3 + 3) / 4 * 4;
  if (d.width <= 0 || d.height <= 0 || d.width > 4096 || d.height > 4096 ||
      file.size() != 54 + stride * d.height) {
    d.error = "size " + std::to_string(file.size());
    return d;
  }
  d.fixed.assign(file.begin(), file.begin() + 54);
  for (int y = 0; y < d.height; ++y) {
    const std::size_t row = 54 + (d.height - 1 - y) * stride;
    for (int x = 0; x < d.width; ++x) {
      const std::uint8_t* p = &file[row + x * 3];
      d.pixels.push_back(qRgb(p[2], p[1], p[0]));
    }
    d.fixed.insert(d.fixed.end(), file.begin() + row + d.width * 3, file.begin() + row + stride);
  }
  return d;
}

Decoded decodePng(ByteView file) {
  Decoded d;
  const QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "PNG")
                           .convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    d.error = "not a PNG";
    return d;
  }
  d.width = image.width();
  d.height = image.height();
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      const QRgb p = image.pixel(x, y);
      const int a = qAlpha(p);
      d.pixels.push_back(
          qRgba(premultiply(qRed(p), a), premultiply(qGreen(p), a), premultiply(qBlue(p), a), a));
    }
  }
  return d;
}

Decoded decode(const std::string& name, ByteView file) {
  if (name.ends_with(".cur")) return decodeBlock(file, 22 + 40, true);
  if (name.ends_with(".dib")) return decodeBlock(file, 40, false);
  if (name.ends_with(".bmp")) return decodeBmp(file);
  return decodePng(file);
}

std::string pixelName(const Decoded& d, std::size_t i) {
  return "pixel (" + std::to_string(i % d.width) + ", " + std::to_string(i / d.width) + ")";
}

// Whether the pixel's 3 x 3 neighbourhood holds more than one colour: an edge of the drawing,
// where anti-aliasing blends it with what lies beside it.
bool onEdge(const Decoded& image, int x, int y) {
  const QRgb centre = image.pixels[y * image.width + x];
  for (int ny = std::max(0, y - 1); ny <= std::min(image.height - 1, y + 1); ++ny) {
    for (int nx = std::max(0, x - 1); nx <= std::min(image.width - 1, x + 1); ++nx) {
      if (image.pixels[ny * image.width + nx] != centre) return true;
    }
  }
  return false;
}

// Within one unit away from the edges; on an anti-aliased edge, within what another release of
// the toolkit's rasteriser and SVG renderer gives there (Qt 6.4 and 6.8 differ by up to 55 units
// on the icons' curved edges), far less than a drawing that moved or changed colour swings.
constexpr int kEdgeTolerance = 80;

std::string softMismatch(const Decoded& committed, const Decoded& produced) {
  static const char* const kChannels[] = {"blue", "green", "red", "alpha"};
  int count = 0;
  std::string first;
  for (int y = 0; y < committed.height; ++y) {
    for (int x = 0; x < committed.width; ++x) {
      const std::size_t i = y * committed.width + x;
      const int tolerance = onEdge(committed, x, y) ? kEdgeTolerance : 1;
      for (int c = 0; c < 4; ++c) {
        const int was = (committed.pixels[i] >> (8 * c)) & 0xFF;
        const int now = (produced.pixels[i] >> (8 * c)) & 0xFF;
        if (std::abs(was - now) <= tolerance) continue;
        if (count++ == 0) {
          first = pixelName(committed, i) + " " + kChannels[c] + ": " + std::to_string(was) +
                  " against " + std::to_string(now);
        }
      }
    }
  }
  return count == 0 ? "" : first + " (" + std::to_string(count) + " channels off)";
}

bool aroundHas(const Decoded& image, int x, int y, QRgb colour) {
  for (int ny = std::max(0, y - 1); ny <= std::min(image.height - 1, y + 1); ++ny) {
    for (int nx = std::max(0, x - 1); nx <= std::min(image.width - 1, x + 1); ++nx) {
      if (image.pixels[ny * image.width + nx] == colour) return true;
    }
  }
  return false;
}

// A pixel may differ only on an edge between its two colours: each file has the other's colour
// next to it.
std::string hardMismatch(const Decoded& committed, const Decoded& produced) {
  int swaps = 0;
  for (int y = 0; y < committed.height; ++y) {
    for (int x = 0; x < committed.width; ++x) {
      const std::size_t i = y * committed.width + x;
      const QRgb was = committed.pixels[i], now = produced.pixels[i];
      if (was == now) continue;
      if (!aroundHas(committed, x, y, now) || !aroundHas(produced, x, y, was)) {
        return pixelName(committed, i) + " changed colour away from an edge";
      }
      ++swaps;
    }
  }
  return swaps <= kMaxEdgeSwaps ? "" : std::to_string(swaps) + " edge pixels changed colour";
}

}  // namespace

std::string generatedFileMismatch(const std::string& name, ByteView committed, ByteView produced) {
  const Kind kind = kindOf(name);
  if (kind == Kind::Bytes) {
    return std::ranges::equal(committed, produced) ? "" : "bytes differ";
  }
  const Decoded was = decode(name, committed);
  const Decoded now = decode(name, produced);
  if (!was.error.empty()) return "committed file: " + was.error;
  if (!now.error.empty()) return "produced file: " + now.error;
  if (was.width != now.width || was.height != now.height) return "image size differs";
  if (was.fixed != now.fixed) return "header or padding differs";
  return kind == Kind::SoftImage ? softMismatch(was, now) : hardMismatch(was, now);
}

}  // namespace torvane::test
