#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

namespace torvane {

// Answers later starts on the same display: each sends one short request on the socket the
// launcher listens on, and `comeForward` runs with the activation token it carried ("" for none).
// Requests of any other form are dropped, and so is a caller that stays silent.
class InstanceListener {
 public:
  InstanceListener(int listeningSocket, std::function<void(const std::string&)> comeForward);
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

 private:
  struct Caller;
  void accept();
  void read(Caller& caller);

  int listening_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(const std::string&)> comeForward_;
};

}  // namespace torvane
