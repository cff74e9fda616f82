#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace torvane::test {

// A one-connection HTTP server on 127.0.0.1 for fetch tests. It accepts one connection, records
// the request head, sends the scripted reply bytes and then either closes the connection or keeps
// it open without another word until the server is destroyed. It listens on `port`, or on a free
// port when that is 0. The reply goes out `delay` after the request came; an empty reply held
// open is a server that never answers.
class LocalHttpServer {
 public:
  enum class After { Close, Hold };

  explicit LocalHttpServer(std::string reply, After after = After::Close, int port = 0,
                           std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path = "/page") const;
  std::string request() const;
  bool wasContacted() const { return contacted_; }
  // The whole scripted reply is in the client's hands.
  bool hasReplied() const { return replied_; }
  // The client closed a connection the server held open.
  bool clientHungUp() const { return hungUp_; }

 private:
  void serve();
  bool waitReadable(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::string reply_;
  After after_;
  std::chrono::milliseconds delay_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> contacted_{false};
  std::atomic<bool> replied_{false};
  std::atomic<bool> hungUp_{false};
  mutable std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

}  // namespace torvane::test
