#pragma once

#include <optional>
#include <string>

#include "core/bytes.h"
#include "harness/pixels.h"

namespace torvane::e2e {

// The pixels of a picture file read as `format` ("PNG", "BMP") only, as 0x00RRGGBB; nothing where
// the file is not a picture of that format or has an alpha channel, as no saved or copied picture
// of the program has.
std::optional<Pixels> opaquePicturePixels(ByteView file, const char* format);
inline std::optional<Pixels> opaquePicturePixels(const std::string& file, const char* format) {
  return opaquePicturePixels(
      ByteView(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), format);
}

}  // namespace torvane::e2e
