/*
 * Decodes a picture file held in memory with Qt as one given format and flattens it into row-major
 * 0x00RRGGBB pixels, the form of screen grabs.
 */
#include "harness/picture_file_pixels.h"

#include <QByteArray>
#include <QImage>

namespace torvane::e2e {

std::optional<Pixels> opaquePicturePixels(ByteView file, const char* format) {
  // fromRawData wraps the caller's bytes without copying them; fromData decodes them before this
  // call returns.
  const QImage image =
      QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                               static_cast<qsizetype>(file.size())),
                       format);
  // A file that does not decode as format gives a null image.
  if (image.isNull() || image.hasAlphaChannel()) return std::nullopt;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Pixels pixels;
  pixels.width = rgb.width();
  pixels.height = rgb.height();
  pixels.data.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // Format_RGB32 keeps 0xFF in the top byte; the mask clears it so values compare equal to
    // grabbed pixels.
    for (int x = 0; x < rgb.width(); ++x) pixels.data.push_back(row[x] & 0xFFFFFFu);
  }
  return pixels;
}

}  // namespace torvane::e2e
