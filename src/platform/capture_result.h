#pragma once

#include <chrono>
#include <string>

#include "core/bytes.h"

namespace torvane {

// A screen picture as 24-bit BMP file bytes, or why there is none.
struct CaptureResult {
  Bytes bmp;
  std::string error;  // empty on success
  // The display offers no such way of capturing at all, so another way may still work.
  bool unsupported = false;
};

// "the compositor gave no WHAT within 5 s": the reason a capture gives when its bound ran out.
std::string noAnswerWithin(const std::string& what, std::chrono::milliseconds bound);

}  // namespace torvane
