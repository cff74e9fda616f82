/*
 * Builds a timeout reason, writing whole seconds as seconds and any other span in milliseconds.
 */
#include "capture/capture_result.h"

namespace torvane {

std::string notWithin(const std::string& sentence, std::chrono::milliseconds bound) {
  const long long ms = bound.count();
  // For example, 30000 gives "30 s" and 1500 gives "1500 ms".
  const std::string span =
      ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
  return sentence + " within " + span;
}

}  // namespace torvane
