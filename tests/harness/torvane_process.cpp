/*
 * Runs the program binary in a forked child with a changed environment, standard input from
 * /dev/null and standard error in a temporary file that the parent can read at any time.
 * waitForExit polls for the child's end and records it, so the destructor kills and reaps only a
 * child not yet seen to end, then deletes the file.
 */
#include "harness/torvane_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace torvane::e2e {

TorvaneProcess::TorvaneProcess(const std::map<std::string, std::string>& environment,
                               const char* binary) {
  char pattern[] = "/tmp/torvane-stderr-XXXXXX";
  const int errFd = mkstemp(pattern);
  stderrPath_ = pattern;
  pid_ = fork();
  // The environment changes happen only in the child, after fork, so the test process keeps its
  // own.
  if (pid_ == 0) {
    for (const auto& [name, value] : environment) {
      // An empty value removes the variable from the child's environment rather than setting it
      // empty.
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    dup2(errFd, STDERR_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    execl(binary, binary, static_cast<char*>(nullptr));
    // Code 127 marks a binary that exec could not start.
    _exit(127);
  }
  // The child keeps its own descriptor for the file; the parent reads it later by path.
  close(errFd);
}

TorvaneProcess::~TorvaneProcess() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(stderrPath_.c_str());
}

std::optional<int> TorvaneProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      signalled_ = WIFSIGNALED(status);
      // A death by signal is reported as 128 plus the signal number, so SIGKILL gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string TorvaneProcess::standardError() const {
  // The file is read whole on each call, so this shows everything the child has written so far,
  // even while it still runs.
  std::ifstream in(stderrPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace torvane::e2e
