/*
 * Turns the file the screenshot portal saved into the primary screen's pixels. It reads the file
 * as a QImage, deletes it, crops it to the area that locatePrimaryInPicture finds, and scales it
 * to the physical size that function gives.
 */
#include "capture/wayland/portal_file.h"

#include <QFile>
#include <QImage>
#include <QUrl>

#include "display/image_pixels.h"

namespace torvane {

CaptureResult takePortalPicture(const QString& uri, const std::vector<LogicalScreen>& screens) {
  const QUrl url(uri);
  // Only a local path can be read and removed; any other URI is reported back exactly as given.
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
  const Rect& a = primary.area;
  // The picture is copied only when the area is smaller than the whole picture.
  if (a.x != 0 || a.y != 0 || a.width != picture.width() || a.height != picture.height()) {
    picture = picture.copy(a.x, a.y, a.width, a.height);
  }
  // For example, a primary screen at scale 2 cut from a desktop picture at scale 1 gives a
  // 1920x1080 area, which is stretched to 3840x2160.
  if (picture.width() != primary.size.width || picture.height() != primary.size.height) {
    picture = picture.scaled(primary.size.width, primary.size.height, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
  }
  CaptureResult result;
  result.pixels = opaquePixels(picture);
  return result;
}

}  // namespace torvane
