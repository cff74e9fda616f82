// Any bytes as a cursor file.

#include <cstddef>
#include <cstdint>

#include "formats/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torvane::parseCursorFile(torvane::ByteView(data, size));
  return 0;
}
