#include "sound/sound_worker.h"

#include <thread>
#include <utility>

namespace torvane {
namespace {

// An open that has not finished by then is taken as hung: new sounds are dropped at once.
constexpr auto kOpenBound = std::chrono::seconds(2);
// How long the program's end waits for the device to close.
constexpr auto kCloseBound = std::chrono::milliseconds(400);
constexpr std::size_t kMaxWaitingSounds = 16;

}  // namespace

void SoundWorker::ask(ByteView wav, bool loop, bool play) {
  MutexLock lock(mutex_);
  if (hung()) return;
  if (waiting_.size() < kMaxWaitingSounds) {
    waiting_.push_back({Bytes(wav.begin(), wav.end()), loop, play, Clock::now()});
  }
  wanted_.serve = true;
  wake();
}

void SoundWorker::forgetWaitingPlays() {
  MutexLock lock(mutex_);
  std::erase_if(waiting_, [](const SoundRequest& request) { return request.play; });
}

void SoundWorker::askHalt() {
  MutexLock lock(mutex_);
  wanted_.halt = true;
  requested_.notify_one();
}

std::vector<SoundRequest> SoundWorker::takeRequests() {
  std::vector<SoundRequest> requests;
  MutexLock lock(mutex_);
  requests.swap(waiting_);
  return requests;
}

void SoundWorker::closeDevice() {
  MutexLock lock(mutex_);
  waiting_.clear();
  wanted_.serve = false;
  // Sound never used: the libraries were never loaded, and are not loaded now.
  if (!started_ || hung()) return;
  wanted_.close = true;
  const unsigned closes = closeCount_;
  requested_.notify_one();
  // Closing waits for SDL's audio thread, which a sound server that hangs may hold forever.
  const auto deadline = Clock::now() + kCloseBound;
  while (closeCount_ == closes && mutex_.waitUntil(closed_, deadline)) {
  }
}

void SoundWorker::run() {
  mutex_.lock();
  for (;;) {
    while (!wanted_.serve && !wanted_.close && !wanted_.halt) mutex_.wait(requested_);
    WorkerRound round = std::exchange(wanted_, {});
    round.serve = round.serve && !round.close;
    busySince_ = Clock::now();
    mutex_.unlock();
    round_(round);
    mutex_.lock();
    busySince_.reset();
    if (round.close) {
      ++closeCount_;
      closed_.notify_all();
    }
  }
}

void SoundWorker::wake() {
  if (!started_) {
    // Detached: the program's end never waits for a worker stuck in a sound server.
    std::thread([this] { run(); }).detach();
    started_ = true;
  }
  requested_.notify_one();
}

bool SoundWorker::hung() const { return busySince_ && Clock::now() - *busySince_ > kOpenBound; }

}  // namespace torvane
