#include "display/png_file.h"

#include <QBuffer>
#include <QImageWriter>

#include "display/image_pixels.h"

namespace torvane {

namespace {

// The toolkit maps a PNG quality of q to zlib level (100 - q) * 9 / 91: 89 is level 1, the fastest
// that still compresses.
constexpr int kFastPngQuality = 89;

}  // namespace

Bytes encodePng(const RasterImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(kFastPngQuality);
  if (image.pixels.empty() || !writer.write(imageView(image))) return {};
  const QByteArray& file = buffer.data();
  return Bytes(file.begin(), file.end());
}

}  // namespace torvane
