#pragma once

#include <string_view>

namespace torvane {

// What the picture is saved as. A name ending in ".png", in any case, is a PNG file; every other
// name is a BMP file, as the camera always wrote before PNG was offered.
enum class PictureFileType { Bmp, Png };
PictureFileType pictureFileType(std::string_view path);

}  // namespace torvane
