#include "launched_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace torvane {

namespace {

LaunchedProgram::ThreadTimes readSchedstat(const std::string& path) {
  std::ifstream in(path);
  long long running = 0;
  long long waiting = 0;
  in >> running >> waiting;
  return {std::chrono::nanoseconds(running), std::chrono::nanoseconds(waiting)};
}

}  // namespace

LaunchedProgram::LaunchedProgram(const std::vector<std::string>& argv) {
  pid_ = fork();
  if (pid_ != 0) return;
  const int devNull = open("/dev/null", O_RDWR);
  dup2(devNull, STDIN_FILENO);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  // The canvas benchmarks in this binary draw text offscreen; the program must use the display.
  unsetenv("QT_QPA_PLATFORM");
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

LaunchedProgram::~LaunchedProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::chrono::nanoseconds LaunchedProgram::cpuTime() const {
  const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  std::chrono::nanoseconds total{};
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return total;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    total += readSchedstat(tasks + "/" + entry->d_name + "/schedstat").running;
  }
  closedir(dir);
  return total;
}

LaunchedProgram::ThreadTimes LaunchedProgram::mainThreadTimes() const {
  return readSchedstat("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                       "/schedstat");
}

double LaunchedProgram::residentMegabytes() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

std::vector<std::string> splitCommand(const std::string& command) {
  std::istringstream words(command);
  std::vector<std::string> argv;
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

}  // namespace torvane
