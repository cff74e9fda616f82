/*
 * Turns the file named by a screenshot portal's URI into opaque 0xFFRRGGBB pixels of the primary
 * screen. It reads the file and deletes it, then cuts out the primary screen's area and scales it
 * to that screen's physical pixel size. A URI that is not a local file, or a file that cannot be
 * read, yields a result carrying only the reason.
 */
#include "platform/wayland/portal_file.h"

#include <QFile>
#include <QImage>
#include <QUrl>

namespace torvane {

CaptureResult takePortalPicture(const QString& uri, const std::vector<LogicalScreen>& screens) {
  const QUrl url(uri);
  if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty()) {
    return {"the screenshot portal gave no local file but \"" + uri.toStdString() + "\""};
  }
  const QString path = url.toLocalFile();
  QImage picture(path);
  // The portal made the file for this request only; nobody else will remove it.
  QFile::remove(path);
  if (picture.isNull()) {
    return {"cannot read the picture the screenshot portal saved as " + path.toStdString()};
  }

  const PrimaryInPicture primary =
      locatePrimaryInPicture(picture.width(), picture.height(), screens);
  const PixelRect& a = primary.area;
  if (a.x != 0 || a.y != 0 || a.width != picture.width() || a.height != picture.height()) {
    // The copy is skipped when the primary screen's area already covers the whole picture.
    picture = picture.copy(a.x, a.y, a.width, a.height);
  }
  // A picture taken at logical size is stretched here: a 1280 × 720 crop for a primary of 2560 ×
  // 1440 pixels doubles in each direction.
  if (picture.width() != primary.size.width || picture.height() != primary.size.height) {
    picture = picture.scaled(primary.size.width, primary.size.height, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
  }
  picture.convertTo(QImage::Format_RGB32);
  CaptureResult result;
  RasterImage& pixels = result.pixels;
  pixels.width = picture.width();
  pixels.height = picture.height();
  pixels.pixels.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    std::uint32_t* target = pixels.row(y);
    // RGB32 leaves the top byte undefined, so it is forced to 0xFF to make every pixel opaque.
    for (int x = 0; x < pixels.width; ++x) target[x] = row[x] | 0xFF000000u;
  }
  return result;
}

}  // namespace torvane
