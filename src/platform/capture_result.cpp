/*
 * Phrases the reason a capture reports when its time bound ran out.
 */
#include "platform/capture_result.h"

namespace torvane {

std::string noAnswerWithin(const std::string& what, std::chrono::milliseconds bound) {
  const long long ms = bound.count();
  // Whole seconds print in s, else in ms: 5000 gives "5 s" and 1500 gives "1500 ms".
  const std::string span =
      ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
  return "the compositor gave no " + what + " within " + span;
}

}  // namespace torvane
