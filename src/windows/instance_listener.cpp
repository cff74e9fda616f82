/*
 * Accepts later starts' connections on the listening socket and gives each its own read notifier
 * and a deadline. It collects each caller's bytes until a newline or kLongestRequest bytes, parses
 * a whole request with readRaiseRequest and passes any token found to comeForward.
 */
#include "windows/instance_listener.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>

#include "system/single_instance.h"

namespace torvane {
namespace {

// A later start sends its request at once and ends.
constexpr int kRequestWaitMs = 2000;

}  // namespace

// One later start's connection, read as its bytes come, and closed when the caller is deleted.
struct InstanceListener::Caller : QObject {
  explicit Caller(int socket) : fd(socket), notifier(socket, QSocketNotifier::Read) {}
  ~Caller() override { close(fd); }
  int fd;
  QSocketNotifier notifier;
  std::string request;
};

InstanceListener::InstanceListener(int listeningSocket,
                                   std::function<void(const std::string&)> comeForward)
    : listening_(listeningSocket), comeForward_(std::move(comeForward)) {
  // A negative socket leaves the listener idle: no notifier, nothing accepted.
  if (listening_ < 0) return;
  // Non-blocking, so the accept loop ends when no connection is left instead of waiting.
  fcntl(listening_, F_SETFL, fcntl(listening_, F_GETFL) | O_NONBLOCK);
  notifier_ = std::make_unique<QSocketNotifier>(listening_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { accept(); });
}

InstanceListener::~InstanceListener() {
  // The notifier goes first because it parents every Caller, whose sockets close before the
  // listening one.
  notifier_.reset();
  if (listening_ >= 0) close(listening_);
}

void InstanceListener::accept() {
  while (true) {
    // Drains every pending connection per activation; any failure ends the loop.
    const int fd = accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    auto* caller = new Caller(fd);
    caller->setParent(notifier_.get());
    QObject::connect(&caller->notifier, &QSocketNotifier::activated, caller,
                     [this, caller] { read(*caller); });
    // Tied to the caller, so a caller still open after the wait is deleted with its socket.
    QTimer::singleShot(kRequestWaitMs, caller, &QObject::deleteLater);
  }
}

void InstanceListener::read(Caller& caller) {
  char bytes[kLongestRequest];
  // Reads no more than is left below kLongestRequest, so the request never grows past it.
  const std::size_t room = kLongestRequest - caller.request.size();
  const ssize_t n = ::read(caller.fd, bytes, room);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n > 0) caller.request.append(bytes, static_cast<std::size_t>(n));
  const bool whole = caller.request.ends_with('\n') || caller.request.size() >= kLongestRequest;
  // End of stream or a real error ends the caller; an unfinished request is then dropped.
  if (n > 0 && !whole) return;
  caller.notifier.setEnabled(false);
  caller.deleteLater();
  if (!whole) return;
  if (const std::optional<std::string> token = readRaiseRequest(caller.request)) {
    comeForward_(*token);
  }
}

}  // namespace torvane
