#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Clang's thread-safety analysis (-Wthread-safety) checks these: a field GUARDED_BY a mutex is
// only touched with that mutex held, a function that REQUIRES one is only called with it held, and
// one that EXCLUDES it is never called with it held. Other compilers ignore them.
#if defined(__clang__)
#define TORVANE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TORVANE_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) TORVANE_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY TORVANE_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) TORVANE_THREAD_ANNOTATION(guarded_by(x))
#define REQUIRES(...) TORVANE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) TORVANE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) TORVANE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) TORVANE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) TORVANE_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))

namespace torvane {

// std::mutex, which libstdc++ does not annotate, made known to the analysis.
class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool tryLock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

  // Releases the mutex until `condition` is notified, or spuriously, and holds it again on return.
  void wait(std::condition_variable& condition) REQUIRES(this) {
    std::unique_lock lock(mutex_, std::adopt_lock);
    condition.wait(lock);
    lock.release();
  }

  // As wait, but returns false once `deadline` has passed.
  template <typename Clock, typename Duration>
  bool waitUntil(std::condition_variable& condition,
                 std::chrono::time_point<Clock, Duration> deadline) REQUIRES(this) {
    std::unique_lock lock(mutex_, std::adopt_lock);
    const bool notified = condition.wait_until(lock, deadline) == std::cv_status::no_timeout;
    lock.release();
    return notified;
  }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~MutexLock() RELEASE() { mutex_.unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace torvane
