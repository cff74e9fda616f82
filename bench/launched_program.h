#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace torvane {

// How spawnProgram starts a program: its standard error (standard input and output go to
// /dev/null), the environment variables it gets on top of the benchmark's own (QT_QPA_PLATFORM
// left out: the canvas benchmarks in this binary draw text offscreen, the program must use the
// display), and whether it leads a process group of its own.
struct SpawnOptions {
  int standardError = -1;  // /dev/null when negative
  std::map<std::string, std::string> environment;
  bool ownProcessGroup = false;
};

// Starts argv (argv[0] looked up in PATH when it holds no slash) without copying the benchmark's
// address space first, as fork would: with a large benchmark process that copy, and undoing it at
// exec, would count as the program's own start. The child's pid, or -1.
pid_t spawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options);

// A program started by spawnProgram on the benchmark's display, killed when this goes away.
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
