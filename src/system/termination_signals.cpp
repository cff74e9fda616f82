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

void onSignal(int signal) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = write(signalPipeWrite, &byte, 1);
  errno = savedErrno;
}

}  // namespace

void handleTerminationSignals(std::function<void()> onSignalRoutine) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalPipeWrite = ends[1];

  auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [readEnd = ends[0], routine = std::move(onSignalRoutine)] {
                     char bytes[16];
                     while (read(readEnd, bytes, sizeof bytes) > 0) {
                     }
                     routine();
                   });

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace torvane
