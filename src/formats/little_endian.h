/*
 * Reads and writes 16- and 32-bit values in little-endian byte order; the 32-bit forms are built
 * from two 16-bit halves, the low half first.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bytes.h"

namespace torvane {

// Callers check that the bytes exist.
inline std::uint32_t readU16(ByteView b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

inline std::uint32_t readU32(ByteView b, std::size_t at) {
  // For example, bytes 01 02 03 04 read as 0x04030201.
  return readU16(b, at) | readU16(b, at + 2) << 16;
}

inline void writeU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeU32(std::uint8_t* p, std::uint32_t v) {
  writeU16(p, v & 0xFFFF);
  writeU16(p + 2, v >> 16);
}

}  // namespace torvane
