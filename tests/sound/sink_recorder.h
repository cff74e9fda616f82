#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace torvane::sound {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;

// Records the left channel of the session's null sink (its monitor) with parecord as 16-bit
// samples at 44.1 kHz, and stamps every read with the clock, so that a sample's index tells when
// it was heard.
class SinkRecorder {
 public:
  SinkRecorder();
  ~SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;

  // Waits until samples flow; false when none came within `timeout`.
  bool waitUntilRecording(std::chrono::milliseconds timeout);
  std::vector<std::int16_t> samples() const;
  // When sample `index` was heard: the earliest that the reads just after it allow, each of which
  // shows that the samples it delivered were heard by then.
  Clock::time_point timeOf(std::size_t index) const;
  // The number of samples recorded by `time`: no sound heard after `time` lies before it.
  std::size_t indexAt(Clock::time_point time) const;

 private:
  void read();

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::vector<std::int16_t> samples_;
  // Every read: how many samples had come, and when.
  std::vector<std::pair<std::size_t, Clock::time_point>> reads_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace torvane::sound
