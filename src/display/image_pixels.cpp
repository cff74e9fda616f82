/*
 * Converts between toolkit pictures and RasterImage. Pixels are copied once into opaque 32-bit
 * form, while the view functions wrap an existing pixel buffer without copying it.
 */
#include "display/image_pixels.h"

#include <QImage>

namespace torvane {

RasterImage opaquePixels(const QImage& picture) {
  // After conversion each scan line is 32-bit pixels, so it can be read as uint32 values.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  RasterImage image;
  image.width = rgb.width();
  image.height = rgb.height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    std::uint32_t* target = image.row(y);
    // Sets the top byte to FF, so every pixel is opaque whatever the conversion left there.
    for (int x = 0; x < image.width; ++x) target[x] = source[x] | 0xFF000000u;
  }
  return image;
}

QImage imageView(const RasterImage& image) {
  // Each line is width * 4 bytes, which assumes the rows are packed back to back, as opaquePixels
  // lays them out.
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                image.width * 4, QImage::Format_RGB32);
}

QImage imageView(RasterImage& image) {
  return QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height,
                image.width * 4, QImage::Format_RGB32);
}

}  // namespace torvane
