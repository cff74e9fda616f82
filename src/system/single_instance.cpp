/*
 * Keeps one program per display: the first start takes an exclusive flock on the lock file and
 * listens on a local stream socket. A later start that finds the lock held connects to that socket
 * and sends one request line, which raiseRequest builds and readRaiseRequest parses.
 */
#include "system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace torvane {
namespace {

constexpr std::string_view kRaise = "raise";
constexpr std::size_t kLongestToken = 255;
// The first start listens a few microseconds after it took the lock; a later start that comes in
// between tries again for this long.
constexpr auto kConnectPatience = std::chrono::milliseconds(500);
constexpr auto kConnectRetry = std::chrono::milliseconds(10);
constexpr int kBacklog = 8;

std::string failure(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies the NUL as well; claimInstance refuses any path whose size reaches sun_path's, so this
  // always fits.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// Called with the lock held, so no other start touches the socket's path meanwhile.
int listenAt(const std::string& path, std::string& problem) {
  // Removes a socket file a past holder left behind; bind fails while the path exists.
  unlink(path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    problem = failure("cannot make a socket for", path);
    return -1;
  }
  const sockaddr_un address = addressOf(path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, kBacklog) != 0) {
    problem = failure("cannot listen at", path);
    close(fd);
    return -1;
  }
  return fd;
}

// Retries connect every 10 ms until 500 ms have passed, about 50 tries; only one send of the whole
// request counts as delivered.
bool sendTo(const std::string& path, std::string_view request) {
  const auto deadline = std::chrono::steady_clock::now() + kConnectPatience;
  const sockaddr_un address = addressOf(path);
  while (true) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A listener that stopped accepting must not hold this start: connect and send give up.
    const timeval bound{.tv_sec = 1, .tv_usec = 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(request.size());
      close(fd);
      return sent;
    }
    close(fd);
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kConnectRetry);
  }
}

bool validToken(std::string_view token) {
  if (token.size() > kLongestToken) return false;
  for (const char c : token) {
    // Allows only '!' through '~'; bytes above 0x7E fail one test or the other whether char is
    // signed or not.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

InstanceClaim claimInstance(const InstancePaths& paths, const LaterRequest& request) {
  InstanceClaim claim;
  // sun_path must also hold the NUL, so a path of exactly its size is refused and the role stays
  // Alone.
  if (paths.socket.size() >= sizeof(sockaddr_un::sun_path)) {
    claim.problem = "a socket's address cannot hold " + paths.socket;
    return claim;
  }
  // O_NOFOLLOW makes open fail on a symbolic link at that path; only the lock on the file is used,
  // never its contents.
  const int lock = open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) {
    claim.problem = failure("cannot open", paths.lock);
    return claim;
  }
  // With LOCK_NB a held lock fails at once with EWOULDBLOCK instead of waiting for its holder to
  // end.
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) claim.problem = failure("cannot lock", paths.lock);
    close(lock);
    if (!claim.problem.empty()) return claim;
    claim.role = InstanceRole::Later;
    // The request is built only now that the lock is known to be held; an empty problem means it
    // was delivered.
    claim.problem = sendTo(paths.socket, request())
                        ? std::string()
                        : "the program already running here does not answer at " + paths.socket;
    return claim;
  }
  // A failed listen still keeps the lock and the First role, with listeningSocket -1 and problem
  // set, so later starts then find nobody answering.
  claim.listeningSocket = listenAt(paths.socket, claim.problem);
  claim.lock = lock;
  claim.role = InstanceRole::First;
  return claim;
}

std::optional<InstancePaths> displayInstancePaths(bool wayland, std::string& problem) {
  const std::optional<std::string> folder =
      privateRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), temporaryRuntimeFolder());
  if (!folder) {
    problem = "no private folder for the lock: " + temporaryRuntimeFolder();
    return std::nullopt;
  }
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  const char* x11Display = std::getenv("DISPLAY");
  const std::string key =
      displayKey(wayland, waylandDisplay ? waylandDisplay : "", x11Display ? x11Display : "");
  std::optional<InstancePaths> paths = instancePaths(*folder, key);
  if (!paths) problem = "the folder's path is too long for a socket: " + *folder;
  return paths;
}

InstanceClaim claimDisplayInstance(bool wayland, const LaterRequest& request) {
  std::string problem;
  const std::optional<InstancePaths> paths = displayInstancePaths(wayland, problem);
  if (!paths) return {.problem = problem};
  return claimInstance(*paths, request);
}

std::string raiseRequest(std::string_view activationToken) {
  std::string request(kRaise);
  // An invalid token is dropped, not refused: the request is then plain "raise\n", while a valid
  // "abc" gives "raise abc\n".
  if (!activationToken.empty() && validToken(activationToken)) {
    request += ' ';
    request += activationToken;
  }
  return request + '\n';
}

std::optional<std::string> readRaiseRequest(std::string_view request) {
  if (!request.ends_with('\n')) return std::nullopt;
  request.remove_suffix(1);
  // Example: "raise abc\n" loses the line end, then "raise", then the space, leaving "abc".
  if (!request.starts_with(kRaise)) return std::nullopt;
  request.remove_prefix(kRaise.size());
  if (request.empty()) return std::string();
  // Refuses words that only begin with raise, such as "raised\n".
  if (request.front() != ' ') return std::nullopt;
  request.remove_prefix(1);
  return validToken(request) ? std::string(request) : std::string();
}

}  // namespace torvane
