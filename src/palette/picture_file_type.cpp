/*
 * Chooses the picture's file type from the path's last four characters alone.
 */
#include "palette/picture_file_type.h"

#include <algorithm>
#include <cctype>

namespace torvane {

PictureFileType pictureFileType(std::string_view path) {
  constexpr std::string_view kPng = ".png";
  if (path.size() < kPng.size()) return PictureFileType::Bmp;
  const std::string_view end = path.substr(path.size() - kPng.size());
  // Only the path's characters are lowered, as kPng is already lowercase: "a.PnG" gives PNG, while
  // "a.png.bak" gives BMP.
  const bool png = std::equal(end.begin(), end.end(), kPng.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  return png ? PictureFileType::Png : PictureFileType::Bmp;
}

}  // namespace torvane
