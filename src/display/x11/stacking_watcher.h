#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <memory>

namespace torvane {

// Calls `changed` each time the window manager has restacked the windows it manages (it then
// rewrites its stacking list on the root window) or has framed one of this program's windows anew.
// A window the manager does not manage can keep its place relative to the managed ones, and clear
// their frames, from there. Never calls it without a window manager.
class StackingWatcher : public QAbstractNativeEventFilter {
 public:
  explicit StackingWatcher(std::function<void()> changed);
  ~StackingWatcher() override;
  StackingWatcher(const StackingWatcher&) = delete;
  StackingWatcher& operator=(const StackingWatcher&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // Shared with the calls queued to it, which find it gone once the watcher is.
  std::shared_ptr<std::function<void()>> changed_;
  std::uint32_t root_ = 0;
  std::uint32_t stackingList_ = 0;
  std::uint32_t frameExtents_ = 0;
};

}  // namespace torvane
