#include "system/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <utility>

namespace torvane {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of a pipe the event loop watches: the one thing a signal handler may safely do.
int signalPipeWrite = -1;
// What the event loop runs for a signal; used on the user-interface thread only.
std::function<void()> routine;

void writeSignal(int signal) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = write(signalPipeWrite, &byte, 1);
  errno = savedErrno;
}

}  // namespace

void handleTerminationSignals(std::function<void()> onSignal) {
  routine = std::move(onSignal);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalPipeWrite = ends[1];

  auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [readEnd = ends[0]] {
    char bytes[16];
    while (read(readEnd, bytes, sizeof bytes) > 0) {
    }
    // A copy: the routine may replace itself while it runs.
    const std::function<void()> current = routine;
    if (current) current();
  });

  struct sigaction action {};
  action.sa_handler = writeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

std::function<void()> replaceTerminationRoutine(std::function<void()> onSignal) {
  return std::exchange(routine, std::move(onSignal));
}

}  // namespace torvane
