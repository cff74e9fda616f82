#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "core/bytes.h"

namespace torvane {

// Bounds of one fetch: a silent server must not hold it for long, and a hostile one must not
// exhaust memory. A fetch whose `cancelled` flag turns true ends at its next progress report,
// within a second.
struct FetchLimits {
  long connectMs = 5000;
  long totalMs = 10000;
  std::size_t maxBytes = std::size_t{4} << 20;
  const std::atomic<bool>* cancelled = nullptr;
};

// One HTTP/1.0 GET, direct (proxy variables are ignored) and uncached. Returns the body whatever
// the status; on a failure, a timeout, the size cap or a cancellation, the bytes received until
// then. Blocks: the user interface fetches through BackgroundFetch.
Bytes fetchUrl(const std::string& url);
Bytes fetchUrl(const std::string& url, const FetchLimits& limits);

}  // namespace torvane
