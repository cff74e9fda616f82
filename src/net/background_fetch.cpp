#include "net/background_fetch.h"

#include <QCoreApplication>
#include <atomic>
#include <mutex>
#include <thread>

#include "net/http_fetch.h"

namespace torvane {

// `done` is touched only on the thread that made the fetch. The worker posts the answer while it
// holds `mutex`, and the fetch's end sets `cancelled` under it: once the fetch is gone, nothing is
// posted any more.
struct BackgroundFetch::Shared {
  std::mutex mutex;
  std::atomic<bool> cancelled{false};
  std::function<void(Bytes)> done;
};

BackgroundFetch::BackgroundFetch(const std::string& url, std::function<void(Bytes body)> done)
    : shared_(std::make_shared<Shared>()) {
  shared_->done = std::move(done);
  // The event loop the answer goes back to, which outlives the fetch.
  QCoreApplication* const loop = QCoreApplication::instance();
  std::thread([shared = shared_, url, loop] {
    FetchLimits limits;
    limits.cancelled = &shared->cancelled;
    Bytes body = fetchUrl(url, limits);
    const std::lock_guard lock(shared->mutex);
    if (shared->cancelled) return;
    QMetaObject::invokeMethod(
        loop,
        [shared, body = std::move(body)]() mutable {
          if (!shared->cancelled && shared->done) shared->done(std::move(body));
        },
        Qt::QueuedConnection);
  }).detach();
}

BackgroundFetch::~BackgroundFetch() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->cancelled = true;
  }
  shared_->done = nullptr;
}

}  // namespace torvane
