#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace torvane {

// A program started with fork and exec on the benchmark's display, killed when this goes away.
class LaunchedProgram {
 public:
  // argv[0] is looked up in PATH when it holds no slash.
  explicit LaunchedProgram(const std::vector<std::string>& argv);
  ~LaunchedProgram();
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;

  // CPU time of all its threads so far, at nanosecond resolution.
  std::chrono::nanoseconds cpuTime() const;

  // The main (user-interface) thread's time on a CPU and its time ready but waiting for one.
  struct ThreadTimes {
    std::chrono::nanoseconds running{};
    std::chrono::nanoseconds waiting{};
  };
  ThreadTimes mainThreadTimes() const;

  double residentMegabytes() const;

 private:
  pid_t pid_ = -1;
};

// The words of a command line split at blanks; no quoting.
std::vector<std::string> splitCommand(const std::string& command);

}  // namespace torvane
