#include "system/background_work.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <thread>

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The answers come through the application's event queue; one application per process.
void application() {
  static int argc = 1;
  static char name[] = "background_work_test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
}

// The work leaves the interface's thread free, and what it returns runs back on that thread, once
// the work is done.
TEST(BackgroundWork, RunsOffTheInterfaceThreadAndAnswersOnIt) {
  application();
  const std::thread::id interface = std::this_thread::get_id();
  std::atomic<bool> release{false};
  std::thread::id worker;
  std::thread::id answeredOn;
  runInBackground([&]() -> std::function<void()> {
    worker = std::this_thread::get_id();
    while (!release) std::this_thread::sleep_for(1ms);
    return [&] { answeredOn = std::this_thread::get_id(); };
  });
  // The interface goes on while the work waits.
  QCoreApplication::processEvents();
  EXPECT_EQ(answeredOn, std::thread::id());
  release = true;
  waitForBackgroundWork();
  EXPECT_NE(worker, interface);
  QCoreApplication::processEvents();
  EXPECT_EQ(answeredOn, interface);
}

// The program's end waits for a save under way rather than cut its file off.
TEST(BackgroundWork, TheEndWaitsForWorkUnderWay) {
  application();
  std::atomic<int> finished{0};
  for (int i = 0; i < 3; ++i) {
    runInBackground([&]() -> std::function<void()> {
      std::this_thread::sleep_for(50ms);
      ++finished;
      return {};
    });
  }
  waitForBackgroundWork();
  EXPECT_EQ(finished, 3);
}

}  // namespace
}  // namespace torvane
