#include "capture/wayland/screencopy_capture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTemporaryDir>

namespace torvane {
namespace {

// With no compositor to talk to, the capture says which display it could not reach, at once.
TEST(ScreencopyCapture, ExplainsAMissingDisplay) {
  QTemporaryDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
  unsetenv("WAYLAND_SOCKET");

  unsetenv("WAYLAND_DISPLAY");
  const CaptureResult unset = captureWithScreencopy(std::chrono::seconds(5));
  EXPECT_FALSE(unset.hasPicture());
  EXPECT_EQ(unset.error, "cannot connect to the Wayland display (WAYLAND_DISPLAY is not set)");

  setenv("WAYLAND_DISPLAY", "wayland-torvane-none", 1);
  const CaptureResult absent = captureWithScreencopy(std::chrono::seconds(5));
  EXPECT_FALSE(absent.hasPicture());
  EXPECT_EQ(absent.error, "cannot connect to the Wayland display wayland-torvane-none");
}

}  // namespace
}  // namespace torvane
