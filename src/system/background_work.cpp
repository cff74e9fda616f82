/*
 * Runs work on detached threads while counting how many still run, so that the program's end can
 * wait for them. runInBackground counts the work before its thread starts. The thread posts the
 * returned follow-up to the Qt application's thread as a queued call and then uncounts itself.
 * When no thread can be made, the work and its follow-up run on the caller's thread.
 */
#include "system/background_work.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <condition_variable>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "system/mutex.h"

namespace torvane {
namespace {

class RunningWork {
 public:
  void started() EXCLUDES(mutex_) {
    const MutexLock lock(mutex_);
    ++count_;
  }
  void ended() EXCLUDES(mutex_) {
    {
      const MutexLock lock(mutex_);
      --count_;
    }
    // Notified after the lock is released, so waiters wake to a free mutex.
    idle_.notify_all();
  }
  void waitUntilNone() EXCLUDES(mutex_) {
    const MutexLock lock(mutex_);
    while (count_ > 0) mutex_.wait(idle_);
  }

 private:
  Mutex mutex_;
  std::condition_variable idle_;
  int count_ GUARDED_BY(mutex_) = 0;
};

RunningWork& runningWork() {
  static RunningWork work;
  return work;
}

}  // namespace

void runInBackground(std::function<std::function<void()>()> work) {
  // Counted before the thread exists, so a wait that follows this call at once already sees it.
  runningWork().started();
  try {
    std::thread([work] {
      std::function<void()> then;
      try {
        // An allocation failure inside the work leaves nothing to run afterwards, but the count
        // still drops.
        then = work();
      } catch (const std::bad_alloc&) {
      }
      if (then) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(then),
                                  Qt::QueuedConnection);
      }
      runningWork().ended();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the work is done here, late rather than never.
    runningWork().ended();
    if (const std::function<void()> then = work()) then();
  }
}

void waitForBackgroundWork() { runningWork().waitUntilNone(); }

}  // namespace torvane
