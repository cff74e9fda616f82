#pragma once

#include <memory>
#include <mutex>

#include "capture/x11/root_capture.h"

namespace torvane {

struct XcbConnection;

// The picture of the primary monitor, shown in a bare window of its own from the moment it is
// read until the overlay has painted it. Loading and starting the toolkit takes longer than the
// capture, and the screen should look frozen as soon as its picture exists. The window is
// override-redirect and asks for no input, so a click on it reaches neither the desktop nor us.
class StandInPicture {
 public:
  StandInPicture();
  ~StandInPicture();
  StandInPicture(const StandInPicture&) = delete;
  StandInPicture& operator=(const StandInPicture&) = delete;

  // Reads the primary monitor on a connection of its own and shows what it read, unless it has
  // been dismissed already. Call once, on any thread.
  RootCapture captureAndShow();

  // Takes the window away. Any thread, any number of times.
  void dismiss();

 private:
  std::mutex mutex_;
  std::unique_ptr<XcbConnection> display_;
  bool dismissed_ = false;
};

}  // namespace torvane
