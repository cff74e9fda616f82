/*
 * Starts and observes the programs under benchmark on Linux. spawnProgram sets up the child's
 * standard streams, process group and environment and runs it with posix_spawnp. LaunchedProgram
 * owns the resulting pid, reads per-thread scheduler figures and resident memory from /proc while
 * the program runs, and kills and reaps it on destruction. splitCommand makes the argv that
 * spawnProgram takes.
 */
#include "launched_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace torvane {

namespace {

// The first two schedstat fields are nanoseconds on a CPU and waiting for one; an unreadable file,
// such as that of a thread that has exited, leaves both zero.
LaunchedProgram::ThreadTimes readSchedstat(const std::string& path) {
  std::ifstream in(path);
  long long running = 0;
  long long waiting = 0;
  in >> running >> waiting;
  return {std::chrono::nanoseconds(running), std::chrono::nanoseconds(waiting)};
}

}  // namespace

pid_t spawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_RDWR, 0);
  if (options.standardError >= 0) {
    // The caller's descriptor is duplicated onto the child's standard error; the caller keeps its
    // own copy.
    posix_spawn_file_actions_adddup2(&files, options.standardError, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_RDWR, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.ownProcessGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its process group id.
    posix_spawnattr_setpgroup(&attributes, 0);
  }

  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry(*variable);
    const std::string name = entry.substr(0, entry.find('='));
    // QT_QPA_PLATFORM is always dropped, and a name set in options is replaced: with DISPLAY=:1
    // inherited and DISPLAY=:2 in options, only DISPLAY=:2 is passed.
    if (name != "QT_QPA_PLATFORM" && !options.environment.contains(name)) {
      environment.push_back(entry);
    }
  }
  for (const auto& [name, value] : options.environment) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  // These point into `environment`'s strings, which are not changed again before the spawn.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &files, &attributes, args.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

LaunchedProgram::LaunchedProgram(const std::vector<std::string>& argv)
    : pid_(spawnProgram(argv, {})) {}

LaunchedProgram::~LaunchedProgram() {
  // A failed spawn leaves -1 and nothing is killed; waitpid reaps the child so it leaves no
  // zombie.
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
    // Skips "." and "..".
    if (entry->d_name[0] == '.') continue;
    total += readSchedstat(tasks + "/" + entry->d_name + "/schedstat").running;
  }
  closedir(dir);
  // Returns zero when the process is gone.
  return total;
}

LaunchedProgram::ThreadTimes LaunchedProgram::mainThreadTimes() const {
  // The main thread's id equals the process id.
  return readSchedstat("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                       "/schedstat");
}

double LaunchedProgram::residentMegabytes() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(in, line);) {
    // VmRSS is in kB: "VmRSS:   204800 kB" gives 200.0.
    if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6) / 1024.0;
  }
  // Zero when the process is gone or the line is absent.
  return 0;
}

std::vector<std::string> splitCommand(const std::string& command) {
  std::istringstream words(command);
  std::vector<std::string> argv;
  // Splits at whitespace; an empty command gives an empty argv.
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

}  // namespace torvane
