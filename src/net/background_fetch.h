#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bytes.h"

namespace torvane {

// One fetchUrl on a thread of its own, so that a slow or silent server never holds the user
// interface. `done` gets the body through the event loop of the thread that made the fetch.
// Destroying the fetch cancels it: `done` is not called, and the thread ends at the transfer's
// next progress report, within a second, freeing what it held; nothing waits for it. A fetch ends
// before the application whose event loop it answers through.
class BackgroundFetch {
 public:
  BackgroundFetch(const std::string& url, std::function<void(Bytes body)> done);
  ~BackgroundFetch();
  BackgroundFetch(const BackgroundFetch&) = delete;
  BackgroundFetch& operator=(const BackgroundFetch&) = delete;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace torvane
