/*
 * Tests takePortalPicture. Given a file URI, it reads the PNG a portal saved, deletes the file,
 * and, when given logical screens with the primary first, keeps only the primary's area at the
 * primary's physical size. twoHalves makes a picture whose halves and one green pixel show where a
 * crop landed; each test saves it into its own temporary directory. Other tests check the errors
 * for a URI that is not a local file, a missing file and a truncated PNG, the last of which is
 * still deleted.
 */
#include "capture/wayland/portal_file.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <fstream>

namespace torvane {
namespace {

namespace fs = std::filesystem;

// Left half red, right half blue, one green pixel at the top left of the right half.
QImage twoHalves(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // Columns left of width / 2 are red, the rest blue.
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
  }
  // The green pixel marks the right half's top-left corner, so a crop to the right half shows it
  // at (0, 0).
  image.setPixel(width / 2, 0, 0xFF00FF00);
  return image;
}

class TakePortalPicture : public testing::Test {
 protected:
  QString save(const QImage& image, const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(TakePortalPicture, ReadsThePictureAndRemovesTheFile) {
  // The space in the name checks that the file is found again from the URI.
  const QString path = save(twoHalves(8, 4), "shot with space.png");
  // With no screens given, the picture is kept whole.
  const CaptureResult result = takePortalPicture(QUrl::fromLocalFile(path).toString(), {});
  ASSERT_EQ(result.error, "");
  EXPECT_FALSE(fs::exists(path.toStdString()));
  const RasterImage& picture = result.pixels;
  ASSERT_EQ(picture.width, 8);
  ASSERT_EQ(picture.height, 4);
  EXPECT_EQ(picture.at(0, 3), 0xFFFF0000u);
  EXPECT_EQ(picture.at(4, 0), 0xFF00FF00u);
  EXPECT_EQ(picture.at(7, 3), 0xFF0000FFu);
}

TEST_F(TakePortalPicture, KeepsOnlyThePrimaryScreenOfAWholeDesktop) {
  // Two 4x4 screens side by side, the primary on the right.
  const QString path = save(twoHalves(8, 4), "desktop.png");
  // The first screen is the primary, at x 4. The crop is columns 4 to 7, where the green pixel
  // lands at (0, 0).
  const CaptureResult result =
      takePortalPicture(QUrl::fromLocalFile(path).toString(), {{4, 0, 4, 4, 1}, {0, 0, 4, 4, 1}});
  ASSERT_EQ(result.error, "");
  const RasterImage& picture = result.pixels;
  ASSERT_EQ(picture.width, 4);
  ASSERT_EQ(picture.height, 4);
  EXPECT_EQ(picture.at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(picture.at(3, 3), 0xFF0000FFu);
}

TEST_F(TakePortalPicture, ScalesTheAreaToThePrimarysPhysicalSize) {
  // Desktop pictured at scale 1 while the primary (left) runs at scale 2.
  const QString path = save(twoHalves(8, 4), "desktop.png");
  // The primary is 4 by 4 logical at scale 2, so 8 by 8 physical. The desktop picture is 8 wide at
  // scale 1, so the 4 by 4 red area is scaled up to 8 by 8.
  const CaptureResult result =
      takePortalPicture(QUrl::fromLocalFile(path).toString(), {{0, 0, 4, 4, 2}, {4, 0, 4, 4, 1}});
  ASSERT_EQ(result.error, "");
  const RasterImage& picture = result.pixels;
  EXPECT_EQ(picture.width, 8);
  EXPECT_EQ(picture.height, 8);
  EXPECT_EQ(picture.at(0, 0), 0xFFFF0000u);
}

TEST_F(TakePortalPicture, ExplainsAUriThatIsNoLocalFile) {
  // A remote URI, an empty one and one that does not parse all give a "no local file" error.
  for (const char* uri : {"https://example.com/shot.png", "", "not a uri at all:%%"}) {
    const CaptureResult result = takePortalPicture(uri, {});
    EXPECT_FALSE(result.hasPicture()) << uri;
    EXPECT_NE(result.error.find("no local file"), std::string::npos) << result.error;
  }
}

TEST_F(TakePortalPicture, ExplainsAMissingOrBrokenFileAndRemovesTheBrokenOne) {
  const QString missing = dir.filePath("missing.png");
  EXPECT_NE(takePortalPicture(QUrl::fromLocalFile(missing).toString(), {}).error, "");

  const QString broken = dir.filePath("broken.png");
  // A PNG signature followed by junk: the file exists but cannot be decoded, and it must still be
  // deleted.
  std::ofstream(broken.toStdString()) << "\x89PNG\r\n\x1a\n truncated";
  const CaptureResult result = takePortalPicture(QUrl::fromLocalFile(broken).toString(), {});
  EXPECT_FALSE(result.hasPicture());
  EXPECT_NE(result.error.find("cannot read"), std::string::npos) << result.error;
  EXPECT_FALSE(fs::exists(broken.toStdString()));
}

}  // namespace
}  // namespace torvane
