#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "system/mutex.h"

namespace torvane {

// A sound handed to the worker: to be converted, and played unless it is only being prepared.
struct SoundRequest {
  Bytes wav;
  bool loop = false;
  bool play = true;
  std::chrono::steady_clock::time_point requested;
};

// What one round of the worker does, in this order: halt what plays, close the device, serve the
// sounds asked for (open the device unless it is open, convert and play).
struct WorkerRound {
  bool halt = false;
  bool close = false;
  bool serve = false;
};

// The thread that does what may block on the sound server or take milliseconds, and the queue of
// what the user interface asks of it. Started at the first sound and detached: the program's end
// never waits for a worker stuck in a sound server. Every call returns without waiting for it, but
// for closeDevice, which waits a bounded time.
class SoundWorker {
 public:
  // `round` runs on the worker thread, one round at a time.
  explicit SoundWorker(std::function<void(const WorkerRound&)> round) : round_(std::move(round)) {}

  // Asks for `wav` to be converted, and played when `play`, with the device opened unless it is
  // open. Dropped when the worker is hung, or when too many sounds already wait.
  void ask(ByteView wav, bool loop, bool play) EXCLUDES(mutex_);
  // Forgets the sounds waiting to be played.
  void forgetWaitingPlays() EXCLUDES(mutex_);
  // Asks the worker, busy with the device, to halt what plays once it is done.
  void askHalt() EXCLUDES(mutex_);
  // The sounds asked for since the last call, oldest first; for the round's serve.
  std::vector<SoundRequest> takeRequests() EXCLUDES(mutex_);
  // Forgets every waiting sound and has the device closed. Waits for that at most 0.4 s, and not
  // at all when the worker never started or is hung.
  void closeDevice() EXCLUDES(mutex_);

 private:
  using Clock = std::chrono::steady_clock;

  [[noreturn]] void run() EXCLUDES(mutex_);
  // Starts the worker at the first request and wakes it.
  void wake() REQUIRES(mutex_);
  // The worker is inside a round and has been for longer than an open may take.
  bool hung() const REQUIRES(mutex_);

  const std::function<void(const WorkerRound&)> round_;
  Mutex mutex_;
  std::condition_variable requested_;
  std::condition_variable closed_;
  bool started_ GUARDED_BY(mutex_) = false;
  WorkerRound wanted_ GUARDED_BY(mutex_);
  std::optional<Clock::time_point> busySince_ GUARDED_BY(mutex_);
  std::vector<SoundRequest> waiting_ GUARDED_BY(mutex_);
  unsigned closeCount_ GUARDED_BY(mutex_) = 0;
};

}  // namespace torvane
