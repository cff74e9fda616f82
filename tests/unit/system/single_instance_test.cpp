/*
 * Tests claimInstance, which settles whether a start is the first, a later one, or alone. Before
 * each claim, the case leaves things at the paths with raw system calls: a held flock, a bound or
 * listening socket, a killed child's files, or a link or folder. The case then checks the role,
 * whether the request callback ran, and what a listener received. A first start must listen, and a
 * claim after it must reach it as a later one. raiseRequest and readRaiseRequest, which write and
 * parse the request, are checked on their own.
 */
#include "system/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "support/temp_files.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte fewer than the field holds, so the zero-initialised address keeps a
  // terminating NUL; longer paths are cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

int boundSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = addressOf(path);
  // Binding creates the socket file at the path; closing the descriptor later leaves that file
  // behind, as an ended program would.
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  return fd;
}

// The request a listening socket received, waiting a little for it.
std::string received(int listening) {
  pollfd ready{.fd = listening, .events = POLLIN, .revents = 0};
  // Waits up to 2 seconds; the answer in parentheses is text no request contains, and it marks the
  // timeout.
  if (poll(&ready, 1, 2000) != 1) return "(nothing)";
  const int caller = accept(listening, nullptr, nullptr);
  // A single read of at most kLongestRequest bytes.
  char bytes[kLongestRequest];
  const ssize_t n = read(caller, bytes, sizeof bytes);
  close(caller);
  return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : "(empty)";
}

// What another program, running or ended, left at the paths. Its descriptors stay open until the
// case ends, as a running program keeps them.
struct Leftovers {
  // Descriptors kept open as a running program would keep them; listening stays -1 unless a case
  // listens.
  std::vector<int> open;
  int listening = -1;
};

int heldLock(const InstancePaths& paths) {
  // LOCK_NB makes the check fail at once instead of blocking if the lock is already taken.
  const int fd = open(paths.lock.c_str(), O_RDWR | O_CREAT, 0600);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  return fd;
}

// A program that took the lock and was killed: the kernel let its lock go.
void killedHolder(const InstancePaths& paths) {
  const pid_t child = fork();
  if (child == 0) {
    // The child claims and then kills itself, leaving the lock file and the socket but no holder,
    // since the kernel drops an flock when its last descriptor closes.
    claimInstance(paths, [] { return std::string(); });
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Death by signal confirms the child never returned into the test runner.
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(SingleInstance, TheFirstStartListensAndALaterOneAsksItToComeForward) {
  struct Case {
    const char* name;
    std::function<void(const InstancePaths&, Leftovers&)> leave;
    InstanceRole role;
    bool answered;  // a later start's request reached the running program
  };
  // A stale socket file, a plain file, or a killed holder must not stop a first start. A held lock
  // makes the start a later one, answered only if something listens. A link or folder at the
  // lock's path leaves the start alone, with a problem.
  const Case cases[] = {
      {"nothing there", [](const InstancePaths&, Leftovers&) {}, InstanceRole::First, false},
      {"the socket of an ended program",
       [](const InstancePaths& p, Leftovers&) { close(boundSocket(p.socket)); },
       InstanceRole::First, false},
      {"a plain file at the socket's path",
       [](const InstancePaths& p, Leftovers&) { std::ofstream(p.socket) << "x"; },
       InstanceRole::First, false},
      {"the lock and socket of a killed program",
       [](const InstancePaths& p, Leftovers&) { killedHolder(p); }, InstanceRole::First, false},
      {"a running program",
       [](const InstancePaths& p, Leftovers& left) {
         left.open.push_back(heldLock(p));
         left.listening = boundSocket(p.socket);
         // The backlog lets the later start's connect succeed before accept is called.
         listen(left.listening, 4);
       },
       InstanceRole::Later, true},
      {"a running program that does not listen",
       [](const InstancePaths& p, Leftovers& left) { left.open.push_back(heldLock(p)); },
       InstanceRole::Later, false},
      {"a link at the lock's path",
       [](const InstancePaths& p, Leftovers&) { fs::create_symlink("/tmp/elsewhere", p.lock); },
       InstanceRole::Alone, false},
      {"a folder at the lock's path",
       [](const InstancePaths& p, Leftovers&) { fs::create_directory(p.lock); },
       InstanceRole::Alone, false},
  };
  for (const Case& c : cases) {
    test::TempDir folder;
    const InstancePaths paths{folder.path + "/torvane-x11-:5.lock",
                              folder.path + "/torvane-x11-:5.socket"};
    Leftovers left;
    c.leave(paths, left);

    bool requestMade = false;
    // The callback returns the request text; recording that it ran shows whether the claim built a
    // request.
    const InstanceClaim claim = claimInstance(paths, [&] {
      requestMade = true;
      return std::string("raise token-1\n");
    });
    EXPECT_EQ(claim.role, c.role) << c.name << ": " << claim.problem;
    // Making it may ask the compositor for a token: only a later start does.
    EXPECT_EQ(requestMade, c.role == InstanceRole::Later) << c.name;
    if (c.role == InstanceRole::First) {
      // It listens, and a start after it is a later one whose request it receives.
      EXPECT_GE(claim.listeningSocket, 0) << c.name << ": " << claim.problem;
      // A second claim while the first still holds the lock must connect to it; raiseRequest with
      // no token gives the bare request.
      const InstanceClaim later = claimInstance(paths, [] { return raiseRequest(""); });
      EXPECT_EQ(later.role, InstanceRole::Later) << c.name;
      EXPECT_EQ(later.problem, "") << c.name;
      EXPECT_EQ(received(claim.listeningSocket), "raise\n") << c.name;
    }
    if (c.role == InstanceRole::Later) {
      EXPECT_EQ(claim.problem.empty(), c.answered) << c.name << ": " << claim.problem;
      if (c.answered) {
        EXPECT_EQ(received(left.listening), "raise token-1\n") << c.name;
      }
    }
    if (c.role == InstanceRole::Alone) {
      EXPECT_NE(claim.problem, "") << c.name;
    }

    // Unset descriptors are -1, where close only returns an error; closing everything lets the
    // next case start with nothing held.
    close(claim.listeningSocket);
    close(claim.lock);
    for (const int fd : left.open) close(fd);
    close(left.listening);
  }
}

TEST(SingleInstance, ASocketPathTooLongForAnAddressIsRefused) {
  test::TempDir folder;
  const InstancePaths paths{folder.path + "/torvane.lock",
                            folder.path + "/" + std::string(120, 's')};
  const InstanceClaim claim = claimInstance(paths, [] { return raiseRequest(""); });
  EXPECT_EQ(claim.role, InstanceRole::Alone);
  EXPECT_NE(claim.problem, "");
}

TEST(SingleInstance, ARequestCarriesOnlyAWellFormedToken) {
  // A token with a space, or one of 300 characters, is dropped, but the bare request is still
  // sent.
  EXPECT_EQ(raiseRequest(""), "raise\n");
  EXPECT_EQ(raiseRequest("abc_123:x"), "raise abc_123:x\n");
  EXPECT_EQ(raiseRequest("two words"), "raise\n");
  EXPECT_EQ(raiseRequest(std::string(300, 't')), "raise\n");

  struct Case {
    std::string request;
    std::optional<std::string> token;
  };
  // Only one newline-ended raise line is accepted. A badly formed token gives an empty token. A
  // missing newline, a second line, a longer word, another word or an embedded NUL rejects the
  // whole request as nullopt.
  const Case cases[] = {
      {"raise\n", ""},
      {"raise abc\n", "abc"},
      {"raise \n", ""},
      {"raise a b\n", ""},
      {"raise " + std::string(300, 't') + "\n", ""},
      {"raise tok\x01\n", ""},
      {"raise", std::nullopt},
      {"raise\nraise\n", std::nullopt},
      {"raised\n", std::nullopt},
      {"hello\n", std::nullopt},
      {"", std::nullopt},
      {std::string("raise\0\n", 7), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readRaiseRequest(c.request), c.token) << c.request;
  }
}

}  // namespace
}  // namespace torvane
