#include "sound/sink_recorder.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace torvane::sound {

namespace {

Clock::duration samplesDuration(std::size_t count) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(count) / kRate));
}

}  // namespace

SinkRecorder::SinkRecorder() {
  const char* sink = std::getenv("TORVANE_SOUND_SINK");
  if (!sink) throw std::runtime_error("no sound session: run under scripts/with-pipewire.sh");
  const std::string device = std::string("--device=") + sink + ".monitor";
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ == 0) {
    // A recorder that falls behind would put its own gaps into the recording: it runs at the
    // priority a sound server has, where allowed.
    setpriority(PRIO_PROCESS, 0, -11);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    // Without the latency flag pipewire-pulse hands over about a second at a time.
    execlp("parecord", "parecord", "--latency-msec=20", device.c_str(), "--raw", "--format=s16le",
           "--rate=44100", "--channels=2", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  fd_ = ends[0];
  reader_ = std::thread([this] { read(); });
}

SinkRecorder::~SinkRecorder() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  reader_.join();
  close(fd_);
}

void SinkRecorder::read() {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    const Clock::time_point now = Clock::now();
    if (got <= 0) return;
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), buffer, buffer + got);
    std::size_t at = 0;
    // The program plays the same samples on both channels; the left one is kept.
    for (; at + 4 <= pending_.size(); at += 4) {
      samples_.push_back(static_cast<std::int16_t>(pending_[at] | pending_[at + 1] << 8));
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    reads_.emplace_back(samples_.size(), now);
  }
}

bool SinkRecorder::waitUntilRecording(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      if (samples_.size() > kRate / 10) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::vector<std::int16_t> SinkRecorder::samples() const {
  std::lock_guard lock(mutex_);
  return samples_;
}

Clock::time_point SinkRecorder::timeOf(std::size_t index) const {
  std::lock_guard lock(mutex_);
  // Reads come late, never early; the graph may fall behind the clock and catch up again, so
  // only the reads of the next 100 ms count.
  Clock::time_point best = Clock::time_point::max();
  for (const auto& [count, when] : reads_) {
    if (count <= index) continue;
    if (count > index + kRate / 10 && best != Clock::time_point::max()) break;
    best = std::min(best, when - samplesDuration(count - 1 - index));
  }
  return best;
}

std::size_t SinkRecorder::indexAt(Clock::time_point time) const {
  std::lock_guard lock(mutex_);
  std::size_t index = 0;
  for (const auto& [count, when] : reads_) {
    if (when > time) break;
    index = count;
  }
  return index;
}

}  // namespace torvane::sound
