/*
 * Checks pictureFileType on paths: only a path whose whole string ends in ".png", in any letter
 * case, gives Png. Every other path gives Bmp, including one with no extension, ".png" earlier in
 * the path, a trailing blank, no dot before "png", or an empty string.
 */
#include "palette/picture_file_type.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(PictureFileType, OnlyANameEndingInPngInAnyCaseIsAPng) {
  struct Case {
    const char* path;
    PictureFileType type;
  };
  const Case cases[] = {
      {"/home/u/shot.png", PictureFileType::Png},
      {"/home/u/shot.PNG", PictureFileType::Png},
      {"/home/u/shot.Png", PictureFileType::Png},
      {"/home/u/图片.png", PictureFileType::Png},
      {".png", PictureFileType::Png},
      {"/home/u/shot.bmp", PictureFileType::Bmp},
      {"/home/u/shot.BMP", PictureFileType::Bmp},
      {"/home/u/shot", PictureFileType::Bmp},
      {"/home/u/shot.png.bmp", PictureFileType::Bmp},
      {"/home/u/dir.png/shot", PictureFileType::Bmp},
      {"/home/u/shotpng", PictureFileType::Bmp},
      {"/home/u/shot.png ", PictureFileType::Bmp},
      {"/home/u/shot.jpg", PictureFileType::Bmp},
      {"png", PictureFileType::Bmp},
      {"", PictureFileType::Bmp},
  };
  // The path is printed between quotes, so a failure on the trailing-blank case shows the blank.
  for (const Case& c : cases) EXPECT_EQ(pictureFileType(c.path), c.type) << '"' << c.path << '"';
}

}  // namespace
}  // namespace torvane
