// Any bytes as a toolbar image-list entry.

#include <cstddef>
#include <cstdint>

#include "assets/toolbar_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torvane::toolbarImagePixels(torvane::ByteView(data, size));
  return 0;
}
