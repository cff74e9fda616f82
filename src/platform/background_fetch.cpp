#include "platform/background_fetch.h"

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <thread>

#include "platform/http_fetch.h"

namespace torvane {

// `done` is touched only on the thread that made the fetch; the worker reads `cancelled` alone.
struct BackgroundFetch::Shared {
  std::atomic<bool> cancelled{false};
  std::function<void(Bytes)> done;
};

BackgroundFetch::BackgroundFetch(const std::string& url, std::function<void(Bytes body)> done)
    : shared_(std::make_shared<Shared>()) {
  shared_->done = std::move(done);
  // The event loop the answer goes back to; it may be gone when the program ends meanwhile.
  QPointer<QCoreApplication> loop = QCoreApplication::instance();
  std::thread([shared = shared_, url, loop] {
    FetchLimits limits;
    limits.cancelled = &shared->cancelled;
    Bytes body = fetchUrl(url, limits);
    if (shared->cancelled || !loop) return;
    QMetaObject::invokeMethod(
        loop.data(),
        [shared, body = std::move(body)]() mutable {
          if (!shared->cancelled && shared->done) shared->done(std::move(body));
        },
        Qt::QueuedConnection);
  }).detach();
}

BackgroundFetch::~BackgroundFetch() {
  shared_->cancelled = true;
  shared_->done = nullptr;
}

}  // namespace torvane
